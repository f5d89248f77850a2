#pragma once

#include <span>

#include "fitting/minimiser.h"

namespace quorv {

// The "LevMarq" runner: a bounded Levenberg-Marquardt least-squares fit of the
// objective's signed weighted deviations, so that it minimises the weighted sum of
// squares itself, within the parameters' limits (levenbergMarquardt with bounds). It runs
// in rounds of at most 250 iterations: each round starts afresh (par 0, new step bound
// and scaling) from the point the previous round left; another round follows while the
// previous one used at least 249 outer iterations and the stop flag is clear.
// Progress: 10, 30, 60, 90 before rounds 1-4, then 95. info is the last round's status
// (LevenbergMarquardtInfo); iterations = (rounds - 1) * 250 + the last round's count.
MinimiserResult runLevenbergMarquardt(MinimiserRun& run, std::span<double> x);

}  // namespace quorv
