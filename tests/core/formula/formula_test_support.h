#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/formula_engine.h"
#include "formula/formula_translate.h"

namespace quorv::testing_support {

inline bool sameBits(long double a, long double b)
{
    // Compare the 80 significant bits only: the rest of a long double is padding.
    return std::memcmp(&a, &b, 10) == 0;
}

// Evaluates a formula as typed both by rewriting and by the compiled replay and
// checks that they agree bit for bit (or raise alike); returns the result.
inline FormulaResult evaluateBoth(const std::string& typed, const std::vector<double>& params, double w)
{
    std::string translated = translateFormula(typed);
    FormulaEngine engine;
    engine.setParameters(params);
    engine.setFrequency(w);
    FormulaResult rewritten = engine.evaluateFormula(translated);
    FormulaResult replayed = CompiledFormula(translated).evaluate(params, w);
    EXPECT_EQ(static_cast<int>(rewritten.fault), static_cast<int>(replayed.fault)) << typed;
    if (rewritten.ok() && replayed.ok()) {
        EXPECT_TRUE(sameBits(rewritten.value, replayed.value))
            << typed << ": " << static_cast<double>(rewritten.value) << " vs " << static_cast<double>(replayed.value);
    }
    return rewritten;
}

}  // namespace quorv::testing_support
