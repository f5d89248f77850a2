/*
 * Evaluates the two formulas of the user-defined element at one frequency. Each Formula translates
 * and compiles its text once; the texts "0", "1", "P1" and "-P1" are answered without the engine.
 * UserElement evaluates the real part first, then the negated imaginary part.
 */
#include "formula/user_element.h"

#include <cmath>
#include <span>
#include <utility>

#include "formula/formula_translate.h"

namespace quorv {

UserElement::Formula::Formula(const std::string& text)
{
    std::string translated = translateFormula(text);
    // Compiled even when a shortcut applies, since a P1 shortcut without parameters falls back to
    // the engine.
    compiled = CompiledFormula(translated);
    if (translated == "0")
        shortcut = Shortcut::Zero;
    else if (translated == "1")
        shortcut = Shortcut::One;
    else if (translated == "P1")
        shortcut = Shortcut::FirstParameter;
    else if (translated == "-P1")
        shortcut = Shortcut::MinusFirstParameter;
}

bool UserElement::Formula::evaluate(const double* params, size_t k, double omega, double& value) const
{
    switch (shortcut) {
    case Shortcut::Zero:
        value = 0.0;
        return true;
    case Shortcut::One:
        value = 1.0;
        return true;
    case Shortcut::FirstParameter:
    case Shortcut::MinusFirstParameter:
        // Without a parameter the text goes to the engine, which reports it.
        if (k >= 1) {
            value = shortcut == Shortcut::FirstParameter ? params[0] : -params[0];
            return true;
        }
        break;
    case Shortcut::None:
        break;
    }
    FormulaResult result = compiled.evaluate(std::span<const double>(params, k), omega);
    if (!result.ok()) return false;
    double stored = static_cast<double>(result.value);
    // The engine works in long double, so a value that is finite there can still be infinite as a
    // double.
    if (std::isinf(stored)) return false;  // beyond the double range: an overflow of the formula
    value = stored;
    return true;
}

UserElement::UserElement(std::string reFormula, std::string negImFormula)
    : reFormula_(std::move(reFormula)), negImFormula_(std::move(negImFormula)), re_(reFormula_), negIm_(negImFormula_)
{}

bool UserElement::evaluate(const double* params, size_t k, double omega, double& re, double& negIm) const
{
    // When the real part fails, the imaginary formula is not evaluated and negIm is left as it
    // was.
    return re_.evaluate(params, k, omega, re) && negIm_.evaluate(params, k, omega, negIm);
}

}  // namespace quorv
