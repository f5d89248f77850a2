#pragma once

#include <span>

#include "fitting/minimiser.h"
#include "fitting/random.h"

namespace quorv {

// A derivative-free, bound-constrained simplex search in the manner of Box's complex
// method (M. J. Box, "A new method of constrained optimization and a comparison with other
// methods", Computer Journal 8, 1965): m = P + k vertices drawn at random inside the
// limits; each iteration reflects the worst vertex through the centroid of the others with
// a coefficient that starts at 1.3 and halves after every failed attempt; after more than
// D failed attempts in one iteration it tests the spread of the simplex and, unless that
// has converged, shrinks every vertex halfway towards the best one.
//
// Polish mode finishes the Powell and Newton minimisers: the vertices are drawn in a
// +-4 % box around their end point (cut to the limits) and the progress bar stays put.

struct SimplexOptions {
    int plusPoints = 3;          // k: vertices beyond the number of parameters
    int maxDivisions = 100;      // D: failed attempts of one iteration before the spread test
    int iterationLimit = 10000;  // outer iterations at most
};

// The status of a run ("info").
enum SimplexInfo : int {
    kSimplexAbandoned = 0,       // the stop flag or the formula error flag ended the run
    kSimplexConverged = 1,       // spread < 1e-4 at a spread test
    kSimplexIterationLimit = 5,  // the iteration limit ran out
};

struct SimplexOutcome {
    int info = kSimplexAbandoned;
    int iterations = 0;  // the reported count: iterations completed, or the limit
};

// Minimises the scalar objective inside [lower, upper] limits. centroid (P entries) is the
// output: the centroid of all vertices but the worst, as computed by the last iteration
// that ran - not the best vertex. Before the first centroid exists it holds the best start
// vertex, or in polish mode the start point, so a run stopped at once still returns a
// point. polishStart non-empty selects polish mode around that point. The generator is
// reseeded at the start (from the clock unless it has a fixed seed).
// Raises quorv::Error for plus points that leave fewer than two vertices or an absurd
// number of them.
SimplexOutcome minimiseSimplex(FitObjective& objective, FitControl& control, UniformRandom& random,
                               const SimplexOptions& options, std::span<double> centroid,
                               std::span<const double> polishStart = {});

// The polish run of the Powell and Newton minimisers: 3 plus points, D = 100, at most
// 10000 iterations, in polish mode around start.
SimplexOutcome polishWithSimplex(FitObjective& objective, FitControl& control, UniformRandom& random,
                                 std::span<const double> start, std::span<double> output);

// The runner of "NM Simp": ignores the initial values in x and writes the final centroid
// into x. Its report is "number of iterations = " and the count.
MinimiserResult runSimplex(MinimiserRun& run, std::span<double> x);

}  // namespace quorv
