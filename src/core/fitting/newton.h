#pragma once

#include <span>

#include "fitting/minimiser.h"
#include "fitting/random.h"

namespace quorv {

// The three-phase "Newton" minimiser: (1) coordinate-wise descent with halving steps until
// the mean relative change of a sweep falls below 0.001; (2) up to 101 Newton steps with a
// forward-difference gradient and Hessian inverted by Gauss-Jordan elimination, each step
// kept inside the limits; (3) a simplex polish in a +-4 % box around the point reached.
// It starts from the current vector (the initial values of the parameter table).

// The status of a run ("info").
enum NewtonInfo : int {
    kNewtonAbandoned = 0,      // the stop flag or the formula error flag ended the run
    kNewtonStepConverged = 1,  // phase 2: mean relative step below 1e-4
    kNewtonArithmetic = 2,     // phase 2: the derivatives or the inverse were not finite
    kNewtonLimitHits = 3,      // phase 2: more than 4 P + 1 coordinates clipped to a limit
    kNewtonStepLimit = 5,      // phase 2: 101 steps
};

struct NewtonOutcome {
    int info = kNewtonAbandoned;
    int sweeps = 0;  // phase 1 sweeps (the first reported count)
    int steps = 0;   // phase 2 Newton steps (the second reported count)
};

// Minimises from the point in objective.current() and writes the result into output.
// A stop in phase 1 or 2 returns the point reached without polish (in phase 2 the best of
// the Newton steps' base points and the current point); a stop during the polish returns
// the polish's last centroid.
NewtonOutcome minimiseNewton(FitObjective& objective, FitControl& control, UniformRandom& random,
                             std::span<double> output);

// The runner of "Newton": starts from x, writes the result into x. Its report is
// "number of iterations = " sweeps "+" steps.
MinimiserResult runNewton(MinimiserRun& run, std::span<double> x);

}  // namespace quorv
