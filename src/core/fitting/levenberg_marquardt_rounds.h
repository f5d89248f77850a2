#pragma once

#include <span>

#include "fitting/minimiser.h"

namespace quorv {

// The "LevMarq" runner: Levenberg-Marquardt in rounds of at most 250 iterations
// (gtol 1e-9, ftol 1e-5, xtol 1e-14) on the residual form of the objective. Each round
// starts afresh (par 0, new step bound and scaling) from the point the previous round
// left; another round follows while the previous one used at least 249 outer iterations
// and the stop flag is clear, so the iteration limit is in effect unbounded.
// Progress: 10, 30, 60, 90 before rounds 1-4, then 95. info is the last round's status
// (LevenbergMarquardtInfo); iterations = (rounds - 1) * 250 + the last round's count.
MinimiserResult runLevenbergMarquardt(MinimiserRun& run, std::span<double> x);

}  // namespace quorv
