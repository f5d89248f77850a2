#include "analyses/drt_basis.h"

#include <algorithm>
#include <cmath>

#include "support/error.h"

namespace quorv {
namespace {

constexpr double kLn10 = 2.302585092994045684;
constexpr double kSqrtPi = 1.772453850905516027;
// The quadrature covers |shape u| <= kQuadratureReach, where phi has fallen to
// e^-36; its step resolves both the Gaussian and the kernel, which varies on
// the scale of one unit of ln tau.
constexpr double kQuadratureReach = 6.0;
constexpr double kStepPerWidth = 0.15;
constexpr double kLargestStep = 0.1;

}  // namespace

double DrtBasis::gamma(const std::vector<double>& x, double y) const
{
    double sum = 0.0;
    for (size_t m = 0; m < lnTau.size(); ++m) {
        const double u = shape * (y - lnTau[m]);
        if (std::fabs(u) < 2.0 * kQuadratureReach) sum += x[m] * std::exp(-u * u);
    }
    return sum;
}

double DrtBasis::area() const { return kSqrtPi / shape; }

DrtBasis makeDrtBasis(const std::vector<double>& omega)
{
    const auto [low, high] = std::minmax_element(omega.begin(), omega.end());
    const double first = -std::log(*high), last = -std::log(*low);
    if (!(last > first)) throw Error("The DRT needs at least two different frequencies");
    const double decades = (last - first) / kLn10;
    const double wanted = std::max(static_cast<double>(omega.size()), std::ceil(decades * kDrtBasisPerDecade) + 1.0);
    const size_t count = static_cast<size_t>(std::min(wanted, static_cast<double>(kDrtMaximumBasisCount)));
    DrtBasis basis;
    const double spacing = (last - first) / static_cast<double>(count - 1);
    for (size_t m = 0; m < count; ++m) basis.lnTau.push_back(first + spacing * static_cast<double>(m));
    basis.shape = 2.0 * std::sqrt(std::log(2.0)) * kDrtFwhmCoefficient / spacing;
    return basis;
}

DrtKernel makeDrtKernel(const DrtBasis& basis, const std::vector<double>& omega)
{
    const double reach = kQuadratureReach / basis.shape;
    const double step = std::min(kStepPerWidth / basis.shape, kLargestStep);
    const int half = static_cast<int>(std::ceil(reach / step));
    // Nodes u_q and weights h phi(u_q), shared by every entry.
    std::vector<double> growth, weight;
    for (int q = -half; q <= half; ++q) {
        const double u = step * q;
        growth.push_back(std::exp(u));
        weight.push_back(step * std::exp(-(basis.shape * u) * (basis.shape * u)));
    }
    DrtKernel kernel;
    kernel.rows = omega.size();
    kernel.cols = basis.size();
    kernel.re.resize(kernel.rows * kernel.cols);
    kernel.negIm.resize(kernel.rows * kernel.cols);
    std::vector<double> tau;
    for (double y : basis.lnTau) tau.push_back(std::exp(y));
    for (size_t n = 0; n < kernel.rows; ++n)
        for (size_t m = 0; m < kernel.cols; ++m) {
            const double ratio = omega[n] * tau[m];
            double re = 0.0, im = 0.0;
            for (size_t q = 0; q < growth.size(); ++q) {
                const double wt = ratio * growth[q];
                const double denominator = 1.0 + wt * wt;
                re += weight[q] / denominator;
                im += weight[q] * wt / denominator;
            }
            kernel.re[n * kernel.cols + m] = re;
            kernel.negIm[n * kernel.cols + m] = im;
        }
    return kernel;
}

SquareMatrix drtSecondDerivativePenalty(const DrtBasis& basis)
{
    // With g(d) = integral phi(u) phi(u - d) du = c e^(-b d^2), c = sqrt(pi/2)/shape,
    // b = shape^2 / 2, the integral of phi'' phi'' at centre distance d is g''''(d)
    // = c b^2 (16 b^2 d^4 - 48 b d^2 + 12) e^(-b d^2) (a Hermite polynomial).
    const double c = std::sqrt(0.5) * kSqrtPi / basis.shape;
    const double b = 0.5 * basis.shape * basis.shape;
    SquareMatrix penalty(basis.size());
    for (size_t i = 0; i < basis.size(); ++i)
        for (size_t j = 0; j < basis.size(); ++j) {
            const double d2 = (basis.lnTau[i] - basis.lnTau[j]) * (basis.lnTau[i] - basis.lnTau[j]);
            penalty(i, j) = c * b * b * (16.0 * b * b * d2 * d2 - 48.0 * b * d2 + 12.0) * std::exp(-b * d2);
        }
    return penalty;
}

}  // namespace quorv
