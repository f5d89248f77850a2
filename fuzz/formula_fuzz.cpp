// Feeds arbitrary text to the formula engine of the user-defined element: the
// preprocessing with its misfit check, the translation, the rewriting evaluation
// and the compiled replay, for a few parameter sets and frequencies. A formula
// error or a raised quorv::Error (an invalid operation) is an allowed outcome; a
// crash, a hang, a huge allocation or undefined behaviour is not. The rewriting
// and the replay must agree on every outcome, bit for bit on the values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formula/compiled_formula.h"
#include "formula/formula_engine.h"
#include "formula/formula_preprocess.h"
#include "formula/formula_translate.h"
#include "formula/user_element.h"
#include "support/error.h"

namespace {

void check(bool condition)
{
    if (!condition) __builtin_trap();
}

struct Outcome {
    bool raised = false;
    quorv::FormulaResult result;
};

template <typename Evaluate>
Outcome outcomeOf(Evaluate evaluate)
{
    Outcome o;
    try {
        o.result = evaluate();
    } catch (const quorv::Error&) {
        o.raised = true;
    }
    return o;
}

void checkAgreement(const std::string& translated, std::span<const double> params, double w)
{
    quorv::FormulaEngine engine;
    engine.setParameters(params);
    engine.setFrequency(w);
    Outcome rewritten = outcomeOf([&] { return engine.evaluateFormula(translated); });
    const quorv::CompiledFormula compiled(translated);
    Outcome replayed = outcomeOf([&] { return compiled.evaluate(params, w); });
    check(rewritten.raised == replayed.raised);
    if (rewritten.raised) return;
    check(rewritten.result.fault == replayed.result.fault);
    if (!rewritten.result.ok()) return;
    check(std::isfinite(rewritten.result.value));
    check(std::memcmp(&rewritten.result.value, &replayed.result.value, 10) == 0);
}

const double kParameterSets[][3] = {{2.0, 0.5, -3.0}, {1e-5, 0.0, 1.0 / 3.0}};
const double kFrequencies[] = {100.0, 0.0, 6.283185307179586e-3};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // A line break separates the ReZ and the -ImZ text.
    size_t split = input.find('\n');
    std::string re(input.substr(0, split));
    std::string negIm(split == std::string_view::npos ? std::string_view("0") : input.substr(split + 1));

    std::optional<std::string> misfit = quorv::preprocessFormulas(re, negIm, 3);
    check(!misfit || misfit->rfind("Parser error: number of parameters misfit in U[", 0) == 0);
    for (const std::string* text : {&re, &negIm}) {
        std::string translated = quorv::translateFormula(*text);
        for (const auto& params : kParameterSets)
            for (double w : kFrequencies) checkAgreement(translated, params, w);
    }
    // The element as the evaluators use it, misfit or not.
    const quorv::UserElement element(re, negIm);
    double z[2];
    for (size_t k : {size_t(0), size_t(3)}) {
        try {
            if (element.evaluate(kParameterSets[0], k, kFrequencies[0], z[0], z[1]))
                check(std::isfinite(z[0]) && std::isfinite(z[1]));
        } catch (const quorv::Error&) {}
    }
    return 0;
}
