#include "fitting/levenberg_marquardt_parameter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fitting/euclidean_norm.h"
#include "fitting/qr_solve.h"

namespace quorv {
namespace {

constexpr double p1 = 0.1;
constexpr double p001 = 0.001;
constexpr double dwarf = 1e-300;  // the smallest positive magnitude
constexpr int kMaxIterations = 10;

// The Gauss-Newton direction; a rank-deficient R gives a least-squares solution.
void gaussNewtonStep(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> qtb,
                     std::span<double> x, std::span<double> wa1, std::size_t& nsing)
{
    const std::size_t n = r.cols();
    nsing = n;
    for (std::size_t j = 0; j < n; ++j) {
        wa1[j] = qtb[j];
        if (r(j, j) == 0.0 && nsing == n) nsing = j;
        if (nsing < n) wa1[j] = 0.0;
    }
    for (std::size_t j = nsing; j-- > 0;) {
        wa1[j] /= r(j, j);
        const double temp = wa1[j];
        for (std::size_t i = 0; i < j; ++i) wa1[i] -= r(i, j) * temp;
    }
    for (std::size_t j = 0; j < n; ++j) x[ipvt[j]] = wa1[j];
}

// parl: the lower bound from the Newton step, when the Jacobian has full rank (else 0).
double lowerBound(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                  std::span<const double> wa2, double dxnorm, double fp, double delta, std::size_t nsing,
                  std::span<double> wa1)
{
    const std::size_t n = r.cols();
    if (nsing < n) return 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t l = ipvt[j];
        wa1[j] = diag[l] * (wa2[l] / dxnorm);
    }
    for (std::size_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (std::size_t i = 0; i < j; ++i) sum += r(i, j) * wa1[i];
        wa1[j] = (wa1[j] - sum) / r(j, j);
    }
    const double temp = euclideanNorm(wa1);
    return ((fp / delta) / temp) / temp;
}

// gnorm = ||(R P^T D^-1)^T qtb||; paru = gnorm / delta is the upper bound.
double scaledGradientNorm(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                          std::span<const double> qtb, std::span<double> wa1)
{
    const std::size_t n = r.cols();
    for (std::size_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (std::size_t i = 0; i <= j; ++i) sum += r(i, j) * qtb[i];
        wa1[j] = sum / diag[ipvt[j]];
    }
    return euclideanNorm(wa1);
}

// parc: the Newton correction of par, from the factor S of the last qrsolv.
double newtonCorrection(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                        std::span<const double> wa2, std::span<const double> sdiag, double dxnorm, double fp,
                        double delta, std::span<double> wa1)
{
    const std::size_t n = r.cols();
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t l = ipvt[j];
        wa1[j] = diag[l] * (wa2[l] / dxnorm);
    }
    for (std::size_t j = 0; j < n; ++j) {
        wa1[j] /= sdiag[j];
        const double temp = wa1[j];
        for (std::size_t i = j + 1; i < n; ++i) wa1[i] -= r(i, j) * temp;
    }
    const double temp = euclideanNorm(wa1);
    return ((fp / delta) / temp) / temp;
}

// ||D x|| for the step x; wa2 receives D x.
double scaledNorm(std::span<const double> diag, std::span<const double> x, std::span<double> wa2)
{
    for (std::size_t j = 0; j < x.size(); ++j) wa2[j] = diag[j] * x[j];
    return euclideanNorm(wa2);
}

}  // namespace

void levenbergMarquardtParameter(ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                                 std::span<const double> qtb, double delta, double& par, std::span<double> x,
                                 std::span<double> sdiag)
{
    const std::size_t n = r.cols();
    std::vector<double> wa1(n), wa2(n);

    // Compute and store in x the Gauss-Newton direction.
    std::size_t nsing = n;
    gaussNewtonStep(r, ipvt, qtb, x, wa1, nsing);

    // Evaluate the function at the origin; accept the Gauss-Newton step if acceptable.
    int iter = 0;
    double dxnorm = scaledNorm(diag, x, wa2);
    double fp = dxnorm - delta;
    if (fp <= p1 * delta) {
        par = 0.0;
        return;
    }

    // Lower and upper bounds for the zero of phi(par) = ||D x(par)|| - delta.
    double parl = lowerBound(r, ipvt, diag, wa2, dxnorm, fp, delta, nsing, wa1);
    const double gnorm = scaledGradientNorm(r, ipvt, diag, qtb, wa1);
    double paru = gnorm / delta;
    if (paru == 0.0) paru = dwarf / std::min(delta, p1);

    // If the input par lies outside (parl, paru), set it to the closer end point.
    par = std::max(par, parl);
    par = std::min(par, paru);
    if (par == 0.0) par = gnorm / dxnorm;

    for (;;) {
        ++iter;
        // Evaluate the function at the current value of par.
        if (par == 0.0) par = std::max(dwarf, p001 * paru);
        const double sqrtPar = std::sqrt(par);
        for (std::size_t j = 0; j < n; ++j) wa1[j] = sqrtPar * diag[j];
        qrSolve(r, ipvt, wa1, qtb, x, sdiag);
        dxnorm = scaledNorm(diag, x, wa2);
        const double previousFp = fp;
        fp = dxnorm - delta;

        // Accept par when phi is small enough, when parl = 0 and phi decreases through
        // a negative value, or after the last iteration.
        if (std::fabs(fp) <= p1 * delta || (parl == 0.0 && fp <= previousFp && previousFp < 0.0) ||
            iter == kMaxIterations)
            break;

        const double parc = newtonCorrection(r, ipvt, diag, wa2, sdiag, dxnorm, fp, delta, wa1);
        // Depending on the sign of phi, update parl or paru; then improve par.
        if (fp > 0.0) parl = std::max(parl, par);
        if (fp < 0.0) paru = std::min(paru, par);
        par = std::max(parl, par + parc);
    }
}

}  // namespace quorv
