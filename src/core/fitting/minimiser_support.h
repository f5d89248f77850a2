#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "fitting/minimiser.h"
#include "support/error.h"

namespace quorv {

// Small pieces shared by the derivative-free minimisers.

// The message of a simplex run ended by the Stop button.
inline constexpr const char* kFittingStoppedMessage = "Fitting is stopped by user";

// Copies x into the current vector and evaluates the scalar objective there. value keeps
// its previous content when the formula error flag makes the objective return at once.
inline void evaluateCurrentAt(FitObjective& objective, std::span<const double> x, double& value)
{
    std::copy(x.begin(), x.end(), objective.current().begin());
    objective.evaluate(VectorSelector::Current, value);
}

// The driver shows x as the fit's result. A minimiser whose arithmetic ran away must end
// with the generic error instead of a NaN or infinite parameter shown as valid. A run
// abandoned on a formula error is discarded by the driver and needs no check.
inline void requireFiniteResult(const FitObjective& objective, std::span<const double> x)
{
    if (objective.formulaError()) return;
    for (double value : x) checkedResult(value);
}

// Line 6 of the statistics box for a plain count: "number of iterations = 12".
inline std::string iterationLine(int count) { return "number of iterations = " + std::to_string(count); }

}  // namespace quorv
