#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fitting/minimiser.h"

namespace quorv {

// What a referee asks of a fit, at the fitted point, for the free parameters:
//   J          the Jacobian of the weighted residuals (central differences, steps scaled
//              to each parameter),
//   chi2       the weighted residual sum of squares, n residuals (two per usable point),
//   s^2        chi2 / (n - k), k the number of free parameters (the reduced chi2),
//   covariance s^2 (J^T J)^-1, standard errors its diagonal's roots, 95 % intervals
//              value +- t(0.975, n - k) standard error, correlations cov_ij / (se_i se_j),
//   AIC, BIC   of the Gaussian likelihood with unknown variance:
//              n ln(chi2 / n) + 2k and n ln(chi2 / n) + k ln n.
// A parameter the data do not determine (a direction of J^T J with no curvature, for
// example two resistors in series that only their sum fixes) is reported as such: its
// figures are absent, never NaN, and the others come from the pseudo-inverse.
struct FitUncertainty {
    std::vector<std::size_t> rows;      // the free parameters' positions in the table (0-based)
    std::vector<bool> determined;       // per free parameter
    std::vector<double> standardError;  // per free parameter (0 where undetermined)
    std::vector<double> interval95;     // half-width of the 95 % interval (0 where undetermined)
    std::vector<double> covariance;     // k x k, row-major (0 in undetermined rows and columns)
    std::vector<double> correlation;    // k x k, row-major (0 where undetermined, 1 on the diagonal)
    std::size_t residuals = 0;          // n
    std::size_t degreesOfFreedom = 0;   // n - k
    double chi2 = 0.0;
    std::optional<double> reducedChi2;  // absent without degrees of freedom
    std::optional<double> aic, bic;     // absent for a perfect fit (chi2 = 0) or n = 0
    std::string note;                   // why figures are missing, or empty
};

// objective: the free-parameter objective of the fit (its residual form); x: the fitted
// free parameters; usableResiduals: n, the residuals of points the weighting can use.
FitUncertainty estimateFitUncertainty(FitObjective& objective, std::span<const double> x,
                                      std::span<const std::size_t> rows, std::size_t usableResiduals);

}  // namespace quorv
