#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "fitting/levenberg_marquardt.h"
#include "fitting/minimiser.h"

namespace quorv {

// The residual callback of the "LevMarq" fit: the objective's residual form as the
// residual vector, and its Jacobian by the five-point central difference quotient
//   J_ji = (f_j(x - 2h) - 8 f_j(x - h) + 8 f_j(x + h) - f_j(x + 2h)) / (12 h),
//   h = 1e-4 * x_i, or 1e-8 when x_i is exactly 0,
// which costs 4 n objective evaluations per Jacobian. Every evaluation first copies x into
// the objective's current vector. The stop flag is tested before every outer iteration;
// the per-iteration hook counts the iteration and lets pending events run.
class ResidualJacobian : public LeastSquaresProblem {
public:
    // iterations: the counter the driver reads; the hook increments it.
    ResidualJacobian(FitObjective& objective, FitControl& control, int& iterations);

    bool residuals(std::span<const double> x, std::span<double> fvec) override;
    bool jacobian(std::span<const double> x, ColumnMatrix& fjac) override;
    bool stopRequested() override;
    void beginIteration() override;

    // The difference step for a parameter value.
    static double differenceStep(double xi) { return xi == 0.0 ? 1e-8 : 1e-4 * xi; }

private:
    // Copies point into the current vector and evaluates the residual form into f.
    bool evaluateAt(std::span<const double> point, std::span<double> f);

    FitObjective& objective_;
    FitControl& control_;
    int& iterations_;
    std::vector<double> point_;  // the abscissa of the difference quotient
    std::vector<double> terms_;  // the objective's residual output before it is copied
    // f at x - h, x - 2h, x + h and x + 2h.
    std::vector<double> fMinus1_, fMinus2_, fPlus1_, fPlus2_;
};

}  // namespace quorv
