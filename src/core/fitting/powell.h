#pragma once

#include <span>

#include "fitting/minimiser.h"
#include "fitting/random.h"

namespace quorv {

// A derivative-free direction-set minimiser in the manner of Powell's conjugate-direction
// method (M. J. D. Powell, "An efficient method for finding the minimum of a function of
// several variables without calculating derivatives", Computer Journal 7, 1964), with its
// own bracketing line search. Each iteration starts again from the coordinate directions
// scaled by the current point, searches along each, replaces the first direction by the
// iteration's total step and searches along that, and only then clips the point to the
// limits. It always runs the full iteration count and is finished by a simplex polish in
// a +-4 % box around its end point.

// The status of a run ("info").
enum PowellInfo : int {
    kPowellAbandoned = 0,  // the stop flag (no polish) or the formula error flag ended the run
    kPowellCompleted = 5,  // all iterations ran and the polish finished the point
};

struct PowellOutcome {
    int info = kPowellAbandoned;
    int iterations = 0;  // the iteration counter: the last iteration begun
};

// Minimises from the point in objective.current() (which holds the running point) and
// writes the result into output (P entries). iterationLimit is the "Max. iterations"
// field shown while "Powell" is chosen.
PowellOutcome minimisePowell(FitObjective& objective, FitControl& control, UniformRandom& random, int iterationLimit,
                             std::span<double> output);

// The line search along x + t * direction from the current vector x, probing on the trial
// vector; returns t in units of the direction. x is not changed.
double powellLineSearch(FitObjective& objective, std::span<const double> direction);

// The runner of "Powell": starts from x, writes the result into x. Its report is
// "number of iterations = " and the count.
MinimiserResult runPowell(MinimiserRun& run, std::span<double> x);

}  // namespace quorv
