#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "evaluation/evaluator.h"
#include "fitting/minimiser.h"
#include "fitting/weighting.h"
#include "workspace/impedance_data.h"

namespace quorv {

// The text of an "Error %" cell whose error could not be bracketed.
inline constexpr const char* kUnknownError = "###";

// EstimateParameterErrors: for every parameter, with the others held at their fitted
// values, the relative distance (in %) to the value at which the reduced misfit departs
// from its minimum S0 by the fraction u = 0.999 P / (N - P):
//   G(theta) = |S0 - Q(theta)/(N - P)| - u S0,
// Q the sum of the mode's point terms without point weights. The value is bracketed by
// 10 % growth steps up to 15 times the fitted value, then bisected to a relative width of
// 1e-6 (or until no double lies between the ends). "###" when the bracket is not found
// (always for a negative fitted value, and for a fitted value of exactly 0 or a subnormal
// one too small to grow by a tenth, which the growth rule cannot move), when the formula
// engine fails (for that and every later parameter), and when an evaluation raises an
// arithmetic fault. Lets pending events run once per parameter.
struct ParameterErrorEstimate {
    std::vector<std::string> texts;  // one "Error %" cell per parameter
    bool formulaError = false;
};

ParameterErrorEstimate estimateParameterErrors(PlainEvaluator& evaluator, const MeasuredSpectrum& measured,
                                               Weighting mode, std::span<const double> fitted, double s0,
                                               FitControl& control);

}  // namespace quorv
