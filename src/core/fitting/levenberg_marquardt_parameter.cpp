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

// The work data of one call. MINPACK's lmpar reuses wa1 for four things; here each
// vector has one purpose, with lmpar's name in the comment.
struct LmparWork {
    explicit LmparWork(std::size_t n)
        : permutedStep(n), scaledX(n), newtonDirection(n), scaledGradient(n), dampedDiag(n)
    {}

    std::vector<double> permutedStep;     // wa1 first: the Gauss-Newton step in pivoted order, P^T x
    std::vector<double> scaledX;          // wa2: D x for the current step x
    std::vector<double> newtonDirection;  // wa1 for parl and parc: P^T D (D x) / ||D x||, then solved
    std::vector<double> scaledGradient;   // wa1 for paru: (R P^T D^-1)^T qtb
    std::vector<double> dampedDiag;       // wa1 before qrsolv: sqrt(par) D
};

// The Gauss-Newton direction; a rank-deficient R gives a least-squares solution.
void gaussNewtonStep(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> qtb,
                     std::span<double> x, std::span<double> permutedStep, std::size_t& nsing)
{
    const std::size_t n = r.cols();
    nsing = n;
    for (std::size_t j = 0; j < n; ++j) {
        permutedStep[j] = qtb[j];
        if (r(j, j) == 0.0 && nsing == n) nsing = j;
        if (nsing < n) permutedStep[j] = 0.0;
    }
    for (std::size_t j = nsing; j-- > 0;) {
        permutedStep[j] /= r(j, j);
        const double temp = permutedStep[j];
        for (std::size_t i = 0; i < j; ++i) permutedStep[i] -= r(i, j) * temp;
    }
    for (std::size_t j = 0; j < n; ++j) x[ipvt[j]] = permutedStep[j];
}

// The direction whose norm gives a Newton step for phi: P^T D (D x) / ||D x||, in the
// pivoted order of R.
void scaledNewtonDirection(std::span<const std::size_t> ipvt, std::span<const double> diag,
                           std::span<const double> scaledX, double dxnorm, std::span<double> direction)
{
    for (std::size_t j = 0; j < direction.size(); ++j) {
        const std::size_t l = ipvt[j];
        direction[j] = diag[l] * (scaledX[l] / dxnorm);
    }
}

// parl: the lower bound from the Newton step, when the Jacobian has full rank (else 0).
double lowerBound(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                  std::span<const double> scaledX, double dxnorm, double fp, double delta, std::size_t nsing,
                  std::span<double> direction)
{
    const std::size_t n = r.cols();
    if (nsing < n) return 0.0;
    scaledNewtonDirection(ipvt, diag, scaledX, dxnorm, direction);
    // Solve R^T y = direction (forward substitution), y in place.
    for (std::size_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (std::size_t i = 0; i < j; ++i) sum += r(i, j) * direction[i];
        direction[j] = (direction[j] - sum) / r(j, j);
    }
    const double temp = euclideanNorm(direction);
    return ((fp / delta) / temp) / temp;
}

// gnorm = ||(R P^T D^-1)^T qtb||; paru = gnorm / delta is the upper bound.
double scaledGradientNorm(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                          std::span<const double> qtb, std::span<double> gradient)
{
    const std::size_t n = r.cols();
    for (std::size_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (std::size_t i = 0; i <= j; ++i) sum += r(i, j) * qtb[i];
        gradient[j] = sum / diag[ipvt[j]];
    }
    return euclideanNorm(gradient);
}

// parc: the Newton correction of par, from the factor S of the last qrsolv.
double newtonCorrection(const ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                        std::span<const double> scaledX, std::span<const double> sdiag, double dxnorm, double fp,
                        double delta, std::span<double> direction)
{
    const std::size_t n = r.cols();
    scaledNewtonDirection(ipvt, diag, scaledX, dxnorm, direction);
    // Solve S^T y = direction, y in place; S's strict lower triangle is held in r.
    for (std::size_t j = 0; j < n; ++j) {
        direction[j] /= sdiag[j];
        const double temp = direction[j];
        for (std::size_t i = j + 1; i < n; ++i) direction[i] -= r(i, j) * temp;
    }
    const double temp = euclideanNorm(direction);
    return ((fp / delta) / temp) / temp;
}

// ||D x|| for the step x; scaledX receives D x.
double scaledNorm(std::span<const double> diag, std::span<const double> x, std::span<double> scaledX)
{
    for (std::size_t j = 0; j < x.size(); ++j) scaledX[j] = diag[j] * x[j];
    return euclideanNorm(scaledX);
}

}  // namespace

void levenbergMarquardtParameter(ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                                 std::span<const double> qtb, double delta, double& par, std::span<double> x,
                                 std::span<double> sdiag)
{
    const std::size_t n = r.cols();
    LmparWork w(n);

    // Compute and store in x the Gauss-Newton direction.
    std::size_t nsing = n;
    gaussNewtonStep(r, ipvt, qtb, x, w.permutedStep, nsing);

    // Evaluate the function at the origin; accept the Gauss-Newton step if acceptable.
    int iter = 0;
    double dxnorm = scaledNorm(diag, x, w.scaledX);
    double fp = dxnorm - delta;
    if (fp <= p1 * delta) {
        par = 0.0;
        return;
    }

    // Lower and upper bounds for the zero of phi(par) = ||D x(par)|| - delta.
    double parl = lowerBound(r, ipvt, diag, w.scaledX, dxnorm, fp, delta, nsing, w.newtonDirection);
    const double gnorm = scaledGradientNorm(r, ipvt, diag, qtb, w.scaledGradient);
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
        for (std::size_t j = 0; j < n; ++j) w.dampedDiag[j] = sqrtPar * diag[j];
        qrSolve(r, ipvt, w.dampedDiag, qtb, x, sdiag);
        dxnorm = scaledNorm(diag, x, w.scaledX);
        const double previousFp = fp;
        fp = dxnorm - delta;

        // Accept par when phi is small enough, when parl = 0 and phi decreases through
        // a negative value, or after the last iteration.
        if (std::fabs(fp) <= p1 * delta || (parl == 0.0 && fp <= previousFp && previousFp < 0.0) ||
            iter == kMaxIterations)
            break;

        const double parc = newtonCorrection(r, ipvt, diag, w.scaledX, sdiag, dxnorm, fp, delta, w.newtonDirection);
        // Depending on the sign of phi, update parl or paru; then improve par.
        if (fp > 0.0) parl = std::max(parl, par);
        if (fp < 0.0) paru = std::min(paru, par);
        par = std::max(parl, par + parc);
    }
}

}  // namespace quorv
