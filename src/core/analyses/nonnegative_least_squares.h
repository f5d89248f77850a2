#pragma once

#include <vector>

#include "analyses/square_matrix.h"
#include "support/poll.h"

namespace quorv {

// How the non-negative solver ended.
enum class NonnegativeStatus {
    Converged,       // no zero variable has a descent direction: the KKT conditions hold
    IterationLimit,  // 3 n outer steps were taken (Lawson and Hanson's bound); x is feasible
    Singular,        // a passive-set subsystem was not positive definite; x is the last feasible point
    Stopped,         // the poll callback asked to stop; x is the last feasible point
};

struct NonnegativeSolution {
    std::vector<double> x;
    NonnegativeStatus status = NonnegativeStatus::Converged;
    int iterations = 0;
};

// Minimises ||A x - b||^2 (+ any quadratic penalty folded in) subject to x >= 0,
// given the normal equations H = A^T A + P and g = A^T b with H symmetric positive
// definite: the active-set method of Lawson and Hanson (Solving Least Squares
// Problems, 1974, ch. 23, algorithm NNLS), worked on H and g instead of on A and
// b so that a Tikhonov penalty costs nothing extra. Each step solves the
// unconstrained problem on the passive set by Cholesky factorisation.
// poll is called once per outer step.
NonnegativeSolution solveNonnegativeLeastSquares(const SquareMatrix& h, const std::vector<double>& g,
                                                 const PollCallback& poll = {});

}  // namespace quorv
