#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "fitting/minimiser.h"
#include "fitting/more_thuente_line_search.h"

namespace quorv {

// Limited-memory BFGS (J. Nocedal, "Updating quasi-Newton matrices with limited storage",
// Mathematics of Computation 35, 1980; D. C. Liu and J. Nocedal, Mathematical Programming
// 45, 1989): the search direction from the last m correction pairs by the two-loop
// recursion with the diagonal scaling y's / y'y, and the More-Thuente line search.
// Unconstrained: the parameter limits play no part. Vectors are indexed from 1.

struct LbfgsSettings {
    double epsg = 1e-11;  // gradient norm
    double epsf = 0.001;  // relative decrease of f in one iteration
    double epsx = 1e-11;  // step length (absolute)
    int maxits = 10;      // iterations; 0 means no limit
};

// The status of a run ("info").
enum LbfgsInfo : int {
    kLbfgsInvalid = -1,        // n < 1, m < 1, m > n, a negative tolerance or maxits, or the
                               // line search's improper input (not a descent direction)
    kLbfgsAbandoned = 0,       // the per-iteration hook ended the run (stop, formula error)
    kLbfgsDecrease = 1,        // fold - f <= epsf max(|fold|, |f|, 1)
    kLbfgsStep = 2,            // ||x - xold|| <= epsx
    kLbfgsDegenerate = 3,      // not published: y's or y'y is 0, so no correction can be formed
    kLbfgsGradient = 4,        // ||g|| <= epsg (also a zero gradient at the start)
    kLbfgsIterationLimit = 5,  // more than maxits iterations
};

struct LbfgsProblem {
    // f and g at x.
    FunctionGradient functionAndGradient;
    // The per-iteration hook; true ends the run with kLbfgsAbandoned. May be empty.
    std::function<bool()> iterationHook;
};

struct LbfgsOutcome {
    int info = kLbfgsInvalid;
    int iterations = 0;
};

// Minimises from x (x[1 ... n]) with m stored correction pairs; x is the final point.
LbfgsOutcome lbfgsMinimize(LbfgsProblem& problem, std::size_t n, std::size_t m, std::vector<double>& x,
                           const LbfgsSettings& settings);

// The function and forward-difference gradient of the fit at x (x, g indexed from 1):
// f at x, then g_i = (f(x + h_i e_i) - f) / h_i with h_i = 1e-4 x_i, every component a
// difference from the same point. At x_i = 0 the step is 1e-8. Raises quorv::Error when a
// component is not finite. f keeps its value when a formula error skips the evaluation.
void fitFunctionAndGradient(FitObjective& objective, const std::vector<double>& x, double& f, std::vector<double>& g);

// The runner of "LBFG": n = P variables, m = P - 1 correction pairs (1 when P = 1),
// epsg 1e-11, epsf 0.001, epsx 1e-11, 10 iterations; starts from x and writes the result
// into x. It writes no iteration line.
MinimiserResult runLbfgs(MinimiserRun& run, std::span<double> x);

}  // namespace quorv
