#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "fitting/minimiser.h"
#include "fitting/random.h"

namespace quorv {

// R. P. Brent's principal-axis method PRAXIS ("Algorithms for Minimization without
// Derivatives", Prentice-Hall 1973, chapter 7), with its subroutines MIN (line search
// along a direction or a parabolic space curve), FLIN (the function along the line),
// QUAD (quadratic extrapolation through the last three points), MINFIT (the singular
// value decomposition of the direction matrix) and SORT. Unconstrained: the parameter
// limits play no part.

// The function PRAXIS minimises: x holds the n variables (indexed from 0 here). It may
// throw PraxisAbandon to end the search at once.
using PraxisFunction = std::function<double(std::span<const double> x)>;

// Thrown by a PraxisFunction to abandon the search (the stop flag, a formula error).
struct PraxisAbandon {};

struct PraxisOutcome {
    double fx = 0.0;               // the value at the returned point
    long evaluations = 0;          // nf
    long lineSearches = 0;         // nl
    bool abandoned = false;        // the function threw PraxisAbandon
    bool budgetExhausted = false;  // the evaluation budget ran out
};

// Minimises f from x (indices 1 ... n; entry 0 unused) with tolerance t0 and maximum step
// h0. On return x holds the final point; when the search is abandoned or its budget runs
// out it holds the best point evaluated. maxEvaluations bounds one search (0: no bound):
// without it a direction along which f is exactly flat would be walked in steps of h for
// ever, since the step length never falls below the tolerance.
PraxisOutcome principalAxis(std::size_t n, std::vector<double>& x, double h0, double t0, const PraxisFunction& f,
                            UniformRandom& random, long maxEvaluations = 0);

// A square array indexed from 1 (row 0 and column 0 unused), as PRAXIS's matrices are.
using PraxisMatrix = std::vector<std::vector<double>>;

// MINFIT: the singular value decomposition A = U diag(q) V^T of the n x n matrix ab by
// Householder bidiagonalisation and QR iteration (Golub and Reinsch), keeping only V:
// on return ab holds V (column j belonging to q[j]) and q[1 ... n] the singular values,
// non-negative and unsorted. eps is the machine precision, tol the smallest column norm
// squared worth a reflection. At most 30 QR iterations per singular value.
void minfit(std::size_t n, double eps, double tol, PraxisMatrix& ab, std::vector<double>& q);

// SORT: orders d[1 ... n] decreasingly and moves the columns of v with them.
void sortDecreasing(std::size_t n, std::vector<double>& d, PraxisMatrix& v);

// The runner of "PAM": principal-axis rounds from x (tolerance 1e-7, maximum step 1.0)
// until the change of the objective over the last round divided by N is below 1e-7,
// more than 300 rounds have run or the stop flag is set; the result goes into x. Its
// report is "number of iterations =" and the round count - 1.
MinimiserResult runPrincipalAxis(MinimiserRun& run, std::span<double> x);

// The status codes of the runner ("info").
enum PrincipalAxisInfo : int {
    kPrincipalAxisAbandoned = 0,   // the stop flag or the formula error flag ended the rounds
    kPrincipalAxisConverged = 1,   // the last round changed the objective by less than 1e-7 N
    kPrincipalAxisRoundLimit = 5,  // 301 rounds
};

}  // namespace quorv
