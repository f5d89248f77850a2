#pragma once

#include <span>

#include "fitting/column_matrix.h"

namespace quorv {

// The machine precision the minimiser assumes (MINPACK's epsmch): used by qrfac's norm
// downdate test and by the info codes 6-8.
inline constexpr double kLevenbergMarquardtEpsmch = 5e-16;

// A nonlinear least-squares problem as lmder sees it: m residuals of n variables.
class LeastSquaresProblem {
public:
    virtual ~LeastSquaresProblem() = default;

    // fcn with iflag = 1: fvec := f(x). Returns false to abandon the run (a formula
    // error); fvec is then left as it was.
    virtual bool residuals(std::span<const double> x, std::span<double> fvec) = 0;
    // fcn with iflag = 2: fjac := the m x n Jacobian of f at x, where f(x) = fvec.
    // Returns false to abandon.
    virtual bool jacobian(std::span<const double> x, std::span<const double> fvec, ColumnMatrix& fjac) = 0;
    // Tested before every outer iteration: true ends the run with info 0.
    virtual bool stopRequested() { return false; }
    // The per-iteration hook, called at the top of every outer iteration.
    virtual void beginIteration() {}
};

// Box constraints lower <= x <= upper. Empty spans mean no bounds: the routine is then
// MINPACK's lmder step for step.
struct LevenbergMarquardtBounds {
    std::span<const double> lower;
    std::span<const double> upper;
    bool empty() const { return lower.empty() || upper.empty(); }
};

struct LevenbergMarquardtSettings {
    double gtol = 1e-9;   // bound on the cosine between fvec and the Jacobian's columns
    double ftol = 1e-5;   // bound on the relative reduction of the sum of squares
    double xtol = 1e-14;  // bound on the relative step
    int maxits = 250;     // limit on successful steps; 0 means none
};

// The status of a run ("info").
enum LevenbergMarquardtInfo : int {
    kLmInvalidArguments = -1,   // n <= 0, m < n or a negative tolerance; x unchanged
    kLmAbandoned = 0,           // ended by the stop flag or by a formula error
    kLmReductionConverged = 1,  // |actred| <= ftol, prered <= ftol and ratio <= 2
    kLmStepConverged = 2,       // delta <= xtol * xnorm
    kLmBothConverged = 3,       // both 1 and 2
    kLmGradientConverged = 4,   // gnorm <= gtol
    kLmIterationLimit = 5,      // iter >= maxits (counting successful steps)
    kLmFtolTooSmall = 6,        // no further reduction of the sum of squares possible
    kLmXtolTooSmall = 7,        // no further improvement of x possible
    kLmGtolTooSmall = 8,        // gnorm <= epsmch: fvec orthogonal to the Jacobian's columns
    // Not a MINPACK code: the Jacobian, the step or the step bound stopped being finite
    // numbers (an overflowing difference quotient, for example). x holds the last
    // accepted point. Without this end the trust-region loop would retry NaN steps for ever.
    kLmNotFinite = 9,
};

// MINPACK lmder: minimises the sum of squares of the residuals of `problem` by the
// Levenberg-Marquardt method with a trust region, internal scaling of the variables from
// the Jacobian's column norms (mode 1), factor 100 (More, "The Levenberg-Marquardt
// algorithm: implementation and theory", Lecture Notes in Mathematics 630, 1978;
// More, Garbow and Hillstrom, "User Guide for MINPACK-1", ANL-80-74, 1980).
// x: in, the start point; out, the last accepted point. m is the number of residuals.
//
// With bounds the method stays in the box lower <= x <= upper (a projected
// Levenberg-Marquardt step with an active set, after Kanzow, Yamashita and Fukushima,
// J. Comput. Appl. Math. 172 (2004) 375-397, in lmder's trust-region frame):
//  - the start point is projected into the box;
//  - a variable at a bound whose steepest-descent direction leaves the box, or whose
//    Levenberg-Marquardt step would leave it, is held for the iteration (its Jacobian
//    column is set to zero before the QR factorisation, so it takes no step and does not
//    enter the gradient test);
//  - a step that would cross a bound goes half the way to it instead (the iterates stay
//    inside, as in interior trust-region methods), and the reduction the linear model
//    predicts is that of the step taken, so the ratio test stays exact;
//  - the scaling of the variables comes from the whole Jacobian's column norms.
int levenbergMarquardt(LeastSquaresProblem& problem, std::size_t m, std::span<double> x,
                       const LevenbergMarquardtSettings& settings, LevenbergMarquardtBounds bounds = {});

}  // namespace quorv
