/*
 * Lets the minimiser work in variables y, each either ln(x - L) or x itself, around an inner
 * least-squares problem in the parameters x. The constructor picks the form per parameter and
 * builds the y bounds. residuals and jacobian map y back to x in the buffer x_ before calling the
 * inner problem, and jacobian rescales the logarithmic columns.
 */
#include "fitting/logarithmic_variables.h"

#include <cmath>
#include <limits>

namespace quorv {

LogarithmicVariables::LogarithmicVariables(LeastSquaresProblem& inner, std::span<const double> lower,
                                           std::span<const double> upper, std::span<const double> start,
                                           const std::vector<bool>& magnitudes)
    : inner_(inner), lower_(lower.begin(), lower.end()), x_(start.size())
{
    for (std::size_t j = 0; j < start.size(); ++j) {
        // The log form needs start > L and U > L so that ln(start - L) and ln(U - L) are finite;
        // for example, L = 0 and U = 100 give y bounds (-infinity, ln 100).
        const bool log = j < magnitudes.size() && magnitudes[j] && std::isfinite(lower[j]) && start[j] > lower[j] &&
                         upper[j] > lower[j];
        logarithmic_.push_back(log);
        yLower_.push_back(log ? -std::numeric_limits<double>::infinity() : lower[j]);
        yUpper_.push_back(log ? std::log(upper[j] - lower[j]) : upper[j]);
    }
}

std::vector<double> LogarithmicVariables::toVariables(std::span<const double> x) const
{
    std::vector<double> y(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) y[j] = logarithmic_[j] ? std::log(x[j] - lower_[j]) : x[j];
    return y;
}

void LogarithmicVariables::toParameters(std::span<const double> y, std::span<double> x) const
{
    for (std::size_t j = 0; j < y.size(); ++j) x[j] = logarithmic_[j] ? lower_[j] + std::exp(y[j]) : y[j];
}

bool LogarithmicVariables::residuals(std::span<const double> y, std::span<double> fvec)
{
    toParameters(y, x_);
    return inner_.residuals(x_, fvec);
}

bool LogarithmicVariables::jacobian(std::span<const double> y, std::span<const double> fvec, ColumnMatrix& fjac)
{
    toParameters(y, x_);
    if (!inner_.jacobian(x_, fvec, fjac)) return false;
    for (std::size_t j = 0; j < y.size(); ++j) {
        if (!logarithmic_[j]) continue;
        // By the chain rule d(L + e^y)/dy = e^y = x - L; for example, x = 5 and L = 1 scale the
        // column by 4.
        const double dxdy = x_[j] - lower_[j];
        for (double& v : fjac.column(j)) v *= dxdy;
    }
    return true;
}

}  // namespace quorv
