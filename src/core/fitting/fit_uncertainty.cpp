/*
 * Estimates parameter uncertainties at a fitted point. estimateFitUncertainty evaluates the
 * residuals for chi2, AIC and BIC, then builds a central-difference Jacobian. fillCovariance
 * inverts a column-normalised J^T J through its eigen-decomposition: it drops near-zero
 * eigenvalues and marks parameters that lean into that null space as undetermined. Standard
 * errors, 95 % intervals and correlations are then filled only for determined parameters. Every
 * evaluation writes its trial point into the objective's current vector, so the fitted values are
 * copied back after the Jacobian.
 */
#include "fitting/fit_uncertainty.h"

#include <algorithm>
#include <cmath>

#include "fitting/student_t.h"
#include "fitting/symmetric_eigen.h"

namespace quorv {
namespace {

// Eigenvalues of the scaled J^T J below this share of the largest carry no information.
constexpr double kNullEigenvalue = 1e-9;
// A parameter with more than this share of its scaled direction in the null space is
// not determined by the data.
constexpr double kUndeterminedShare = 1e-2;

bool residualsAt(FitObjective& objective, std::span<const double> x, std::vector<double>& r)
{
    // The objective evaluates at its current vector, so the point is copied there first; a false
    // return marks a formula error.
    std::copy(x.begin(), x.end(), objective.current().begin());
    objective.evaluateResiduals(r);
    return !objective.formulaError();
}

// The difference step: relative to the value, but not below a millionth of the limits'
// magnitude, so that a value driven far below its scale (a resistor that the data cannot
// tell from its neighbour, at 1e-25 Ohm) still shows its derivative above rounding.
double stepFor(double value, double upper, double lower)
{
    double limits = std::max(std::fabs(upper), std::fabs(lower));
    // An infinite limit contributes no scale.
    if (!std::isfinite(limits)) limits = 0.0;
    double scale = std::max(std::fabs(value), 1e-6 * limits);
    // For example, a value of 1e-25 with limits up to 1e3 gives scale 1e-3 and step 1e-9; a zero
    // value with zero limits falls back to step 1e-6.
    if (scale == 0.0) scale = 1.0;
    return 1e-6 * scale;
}

// Column-major n x k Jacobian by central differences, or empty after a formula error.
std::vector<double> centralJacobian(FitObjective& objective, std::span<const double> x)
{
    const std::size_t n = objective.residualCount(), k = x.size();
    std::vector<double> jac(n * k), plus(n), minus(n), point(x.begin(), x.end());
    for (std::size_t i = 0; i < k; ++i) {
        const double h = stepFor(x[i], objective.upperLimits()[i], objective.lowerLimits()[i]);
        point[i] = x[i] + h;
        // The step actually stored, point[i] - x[i], is used instead of h, so the rounding of x +
        // h does not bias the derivative.
        const double hPlus = point[i] - x[i];
        if (!residualsAt(objective, point, plus)) return {};
        point[i] = x[i] - h;
        const double hMinus = x[i] - point[i];
        if (!residualsAt(objective, point, minus)) return {};
        // The coordinate is reset before the next column is differenced.
        point[i] = x[i];
        for (std::size_t j = 0; j < n; ++j) jac[i * n + j] = (plus[j] - minus[j]) / (hPlus + hMinus);
    }
    return jac;
}

void fillCovariance(FitUncertainty& u, const std::vector<double>& jac, std::size_t n, std::size_t k, double s2)
{
    // A = D^-1 J^T J D^-1 with D the column norms, so that the null test is scale-free.
    std::vector<double> norm(k), a(k * k);
    // A zero norm means the residuals do not move with that parameter.
    for (std::size_t i = 0; i < k; ++i) {
        long double s = 0.0L;
        for (std::size_t j = 0; j < n; ++j) s += static_cast<long double>(jac[i * n + j]) * jac[i * n + j];
        norm[i] = static_cast<double>(std::sqrt(s));
    }
    for (std::size_t p = 0; p < k; ++p)
        for (std::size_t q = 0; q < k; ++q) {
            // Such entries stay zero, so that parameter's row and column of A are empty and fall
            // into the null space.
            if (norm[p] == 0.0 || norm[q] == 0.0) continue;
            long double s = 0.0L;
            for (std::size_t j = 0; j < n; ++j) s += static_cast<long double>(jac[p * n + j]) * jac[q * n + j];
            a[p * k + q] = static_cast<double>(s / (static_cast<long double>(norm[p]) * norm[q]));
        }
    const SymmetricEigen e = symmetricEigen(a, k);
    // k is at least one here, because estimateFitUncertainty returns earlier when k = 0.
    const double largest = *std::max_element(e.values.begin(), e.values.end());
    std::vector<double> nullShare(k, 0.0), inverse(k * k, 0.0);
    for (std::size_t m = 0; m < k; ++m) {
        // The negated test also counts a NaN eigenvalue as null; with a largest eigenvalue of 2,
        // any value up to 2e-9 is null.
        const bool null = !(e.values[m] > kNullEigenvalue * largest);
        for (std::size_t p = 0; p < k; ++p) {
            const double vp = e.vectors[p * k + m];
            if (null) {
                nullShare[p] += vp * vp;
                continue;
            }
            // The pseudo-inverse sums v v^T / lambda over the kept eigenpairs only.
            for (std::size_t q = 0; q < k; ++q) inverse[p * k + q] += vp * e.vectors[q * k + m] / e.values[m];
        }
    }
    // For example, an eigenvector component of 0.2 in a null direction adds a share of 0.04, which
    // is above 0.01, so that parameter is undetermined.
    for (std::size_t p = 0; p < k; ++p) u.determined[p] = norm[p] > 0.0 && nullShare[p] <= kUndeterminedShare;
    for (std::size_t p = 0; p < k; ++p)
        for (std::size_t q = 0; q < k; ++q)
            if (u.determined[p] && u.determined[q])
                u.covariance[p * k + q] = s2 * inverse[p * k + q] / (norm[p] * norm[q]);
}

}  // namespace

FitUncertainty estimateFitUncertainty(FitObjective& objective, std::span<const double> x,
                                      std::span<const std::size_t> rows, std::size_t usableResiduals)
{
    const std::size_t k = x.size(), n = objective.residualCount();
    FitUncertainty u;
    u.rows.assign(rows.begin(), rows.end());
    u.determined.assign(k, false);
    u.standardError.assign(k, 0.0);
    u.interval95.assign(k, 0.0);
    u.covariance.assign(k * k, 0.0);
    u.correlation.assign(k * k, 0.0);
    // n counts only the residuals the weighting can use, which may be fewer than residualCount.
    u.residuals = usableResiduals;

    std::vector<double> r(n);
    if (!residualsAt(objective, x, r)) {
        u.note = "The circuit could not be evaluated at the fitted values";
        return u;
    }
    long double chi2 = 0.0L;
    for (double v : r) chi2 += static_cast<long double>(v) * v;
    u.chi2 = static_cast<double>(chi2);
    // AIC and BIC stay absent for n = 0 or chi2 = 0, where the logarithm would not be finite.
    if (u.residuals > 0 && u.chi2 > 0.0) {
        const double nn = static_cast<double>(u.residuals), kk = static_cast<double>(k);
        u.aic = nn * std::log(u.chi2 / nn) + 2.0 * kk;
        u.bic = nn * std::log(u.chi2 / nn) + kk * std::log(nn);
    }
    if (k == 0) return u;
    // For example, three usable residuals for three parameters leave no degrees of freedom.
    if (u.residuals <= k) {
        u.note = "Too few points for the standard errors";
        return u;
    }
    u.degreesOfFreedom = u.residuals - k;
    const double s2 = u.chi2 / static_cast<double>(u.degreesOfFreedom);
    u.reducedChi2 = s2;

    const std::vector<double> jac = centralJacobian(objective, x);
    // The last Jacobian evaluation left a shifted point in the objective; this copy restores the
    // fitted values on both the success and the error path.
    std::copy(x.begin(), x.end(), objective.current().begin());
    if (jac.empty()) {
        u.note = "The circuit could not be evaluated near the fitted values";
        return u;
    }
    fillCovariance(u, jac, n, k, s2);
    // The t quantile for n - k degrees of freedom scales each standard error to the interval
    // half-width.
    const double t = studentTQuantile(0.95, static_cast<double>(u.degreesOfFreedom));
    for (std::size_t p = 0; p < k; ++p) {
        if (!u.determined[p]) continue;
        // A diagonal that rounding pushes below zero is clamped, so the root is never NaN.
        u.standardError[p] = std::sqrt(std::max(u.covariance[p * k + p], 0.0));
        u.interval95[p] = t * u.standardError[p];
    }
    for (std::size_t p = 0; p < k; ++p)
        for (std::size_t q = 0; q < k; ++q) {
            if (!u.determined[p] || !u.determined[q]) continue;
            const double d = u.standardError[p] * u.standardError[q];
            // A zero product of standard errors gives a correlation of 0 instead of dividing by
            // zero.
            u.correlation[p * k + q] = p == q ? 1.0 : (d > 0.0 ? u.covariance[p * k + q] / d : 0.0);
        }
    if (std::find(u.determined.begin(), u.determined.end(), false) != u.determined.end())
        u.note = "Some parameters are not determined by the data";
    return u;
}

}  // namespace quorv
