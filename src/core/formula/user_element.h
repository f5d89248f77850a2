#pragma once

#include <cstddef>
#include <string>

#include "formula/compiled_formula.h"

namespace quorv {

// The impedance of the user-defined element: two formulas over w and P1 ... Pk,
// already preprocessed (see preprocessFormulas), translated and compiled once
// here and evaluated per frequency. The texts "0", "1", "P1" and "-P1" are
// answered without the formula engine.
class UserElement {
public:
    UserElement() : UserElement("P1", "0") {}
    UserElement(std::string reFormula, std::string negImFormula);

    const std::string& reFormula() const { return reFormula_; }
    const std::string& negImFormula() const { return negImFormula_; }

    // Evaluates Z' and -Z'' for the k parameters at params and angular frequency
    // omega. Returns false on a formula error (the formula error flag of the
    // caller must then be set and its loop stopped); re and negIm are then unset.
    // A value beyond the range of a double is a formula error too. An invalid
    // operation raises quorv::Error.
    bool evaluate(const double* params, size_t k, double omega, double& re, double& negIm) const;

private:
    // One formula in the engine's form, with its shortcut when it has one.
    struct Formula {
        enum class Shortcut { None, Zero, One, FirstParameter, MinusFirstParameter };
        explicit Formula(const std::string& text);
        bool evaluate(const double* params, size_t k, double omega, double& value) const;

        Shortcut shortcut = Shortcut::None;
        CompiledFormula compiled;
    };

    std::string reFormula_;
    std::string negImFormula_;
    Formula re_;
    Formula negIm_;
};

// The message shown for a formula error.
inline constexpr const char* kFormulaErrorMessage =
    "Error in calculations of U impedance. Possible syntax error in the definition of U1\n"
    "or initial values are far from optimum. Please, check syntax, number of parameters, initial values";

}  // namespace quorv
