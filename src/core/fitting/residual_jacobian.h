#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "fitting/levenberg_marquardt.h"
#include "fitting/minimiser.h"

namespace quorv {

// The residual callback of the "LevMarq" fit: the objective's residual form (the signed
// weighted deviations) as the residual vector, and its Jacobian by forward differences
//   J_ji = (f_j(x + h e_i) - f_j(x)) / h,   h = sqrt(eps) |x_i|,
// stepping towards the inside of the box where x + h would leave it (at x_i = 0 the step
// is sqrt(eps) times the larger limit magnitude, or sqrt(eps) without limits). One
// objective evaluation per parameter (f(x) is the minimiser's own residual vector): a forward quotient is accurate to
// about 1e-8, which the trust-region method needs, and costs a quarter of a five-point quotient. Every evaluation first
// copies its point into the objective's current vector. The stop flag is tested before every outer iteration; the
// per-iteration hook counts the iteration and lets pending events run.
class ResidualJacobian : public LeastSquaresProblem {
public:
    // iterations: the counter the driver reads; the hook increments it.
    ResidualJacobian(FitObjective& objective, FitControl& control, int& iterations);

    bool residuals(std::span<const double> x, std::span<double> fvec) override;
    bool jacobian(std::span<const double> x, std::span<const double> fvec, ColumnMatrix& fjac) override;
    bool stopRequested() override;
    void beginIteration() override;

    // The difference step for parameter i at value xi (negative: a backward quotient).
    double differenceStep(std::size_t i, double xi) const;

private:
    // Copies point into the current vector and evaluates the residual form into f.
    bool evaluateAt(std::span<const double> point, std::span<double> f);

    FitObjective& objective_;
    FitControl& control_;
    int& iterations_;
    std::vector<double> point_;    // the abscissa of the difference quotient
    std::vector<double> shifted_;  // f(x + h e_i)
};

}  // namespace quorv
