#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "fitting/levenberg_marquardt.h"

namespace quorv {

// The least-squares problem in the variables y = ln(x - L) of the magnitudes that start
// above their lower limit L: steps become relative changes of the parameter's distance
// from its limit, which suits quantities spanning decades (resistances, capacitances,
// CPE coefficients), and the lower limit itself lies at y = -infinity, so no step lands
// on a limit where the circuit degenerates (a CPE of P = 0 is an open circuit). The upper
// limit becomes y <= ln(U - L). Other parameters (exponents such as a CPE's n, whose
// range is small and whose lower limit is a meaningful value) keep y = x.
// Jacobians come from the inner problem in x and take the chain rule dx/dy = x - L.
class LogarithmicVariables : public LeastSquaresProblem {
public:
    // magnitudes: per parameter, whether it is a magnitude (empty: none).
    LogarithmicVariables(LeastSquaresProblem& inner, std::span<const double> lower, std::span<const double> upper,
                         std::span<const double> start, const std::vector<bool>& magnitudes);

    // Start point, bounds and back transformation of the variables y.
    std::vector<double> toVariables(std::span<const double> x) const;
    void toParameters(std::span<const double> y, std::span<double> x) const;
    std::span<const double> lowerBounds() const { return yLower_; }
    std::span<const double> upperBounds() const { return yUpper_; }

    bool residuals(std::span<const double> y, std::span<double> fvec) override;
    bool jacobian(std::span<const double> y, std::span<const double> fvec, ColumnMatrix& fjac) override;
    bool stopRequested() override { return inner_.stopRequested(); }
    void beginIteration() override { inner_.beginIteration(); }

private:
    LeastSquaresProblem& inner_;
    std::vector<double> lower_;
    std::vector<bool> logarithmic_;
    std::vector<double> yLower_, yUpper_;
    std::vector<double> x_;  // the parameters of the last y
};

}  // namespace quorv
