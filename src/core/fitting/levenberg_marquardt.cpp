#include "fitting/levenberg_marquardt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "fitting/euclidean_norm.h"
#include "fitting/levenberg_marquardt_parameter.h"
#include "fitting/qr_factorisation.h"

namespace quorv {
namespace {

constexpr double factor = 100.0;  // initial step bound: factor * ||diag * x||
constexpr double p1 = 0.1;
constexpr double p5 = 0.5;
constexpr double p25 = 0.25;
constexpr double p75 = 0.75;
constexpr double p0001 = 1e-4;
constexpr double epsmch = kLevenbergMarquardtEpsmch;

// The work data of one lmder run, with MINPACK's names.
struct Lmder {
    Lmder(std::size_t m, std::size_t n)
        : fvec(m), fjac(m, n), diag(n), qtf(n), wa1(n), wa2(n), wa3(n), wa4(m), ipvt(n) {}

    std::vector<double> fvec;  // residuals at x
    ColumnMatrix fjac;         // the Jacobian, then its QR factors
    std::vector<double> diag;  // scaling of the variables (mode 1: from the column norms)
    std::vector<double> qtf;   // the first n components of Q^T fvec
    std::vector<double> wa1, wa2, wa3, wa4;
    std::vector<std::size_t> ipvt;  // the column permutation of qrfac

    double par = 0.0;    // the Levenberg-Marquardt parameter
    double delta = 0.0;  // the step bound
    double fnorm = 0.0, fnorm1 = 0.0, xnorm = 0.0, pnorm = 0.0, gnorm = 0.0;
    double actred = 0.0, prered = 0.0, dirder = 0.0, ratio = 0.0;
    int iter = 1;
};

std::size_t count(const Lmder& s) { return s.diag.size(); }

// qtf := the first n components of Q^T fvec; the diagonal of fjac becomes R's diagonal.
void formQtf(Lmder& s) {
    const std::size_t m = s.fvec.size();
    std::copy(s.fvec.begin(), s.fvec.end(), s.wa4.begin());
    for (std::size_t j = 0; j < count(s); ++j) {
        if (s.fjac(j, j) != 0.0) {
            double sum = 0.0;
            for (std::size_t i = j; i < m; ++i) sum += s.fjac(i, j) * s.wa4[i];
            const double temp = -sum / s.fjac(j, j);
            for (std::size_t i = j; i < m; ++i) s.wa4[i] += s.fjac(i, j) * temp;
        }
        s.fjac(j, j) = s.wa1[j];
        s.qtf[j] = s.wa4[j];
    }
}

// On the first iteration: scale by the column norms and set the initial step bound.
void initialiseScaling(Lmder& s, std::span<const double> x) {
    for (std::size_t j = 0; j < count(s); ++j) {
        s.diag[j] = s.wa2[j] == 0.0 ? 1.0 : s.wa2[j];
        s.wa3[j] = s.diag[j] * x[j];
    }
    s.xnorm = euclideanNorm(s.wa3);
    s.delta = factor * s.xnorm;
    if (s.delta == 0.0) s.delta = factor;
}

// gnorm: the largest cosine between fvec and a scaled column of the Jacobian.
double scaledGradientNorm(const Lmder& s) {
    double gnorm = 0.0;
    if (s.fnorm == 0.0) return gnorm;
    for (std::size_t j = 0; j < count(s); ++j) {
        const double norm = s.wa2[s.ipvt[j]];
        if (norm == 0.0) continue;
        double sum = 0.0;
        for (std::size_t i = 0; i <= j; ++i) sum += s.fjac(i, j) * (s.qtf[i] / s.fnorm);
        gnorm = std::max(gnorm, std::fabs(sum / norm));
    }
    return gnorm;
}

// The scaled predicted reduction and the scaled directional derivative of the step wa1.
void predictReduction(Lmder& s) {
    std::fill(s.wa3.begin(), s.wa3.end(), 0.0);
    for (std::size_t j = 0; j < count(s); ++j) {
        const double temp = s.wa1[s.ipvt[j]];
        for (std::size_t i = 0; i <= j; ++i) s.wa3[i] += s.fjac(i, j) * temp;
    }
    const double temp1 = euclideanNorm(s.wa3) / s.fnorm;
    const double temp2 = (std::sqrt(s.par) * s.pnorm) / s.fnorm;
    s.prered = temp1 * temp1 + temp2 * temp2 / p5;
    s.dirder = -(temp1 * temp1 + temp2 * temp2);
}

// Update of the step bound and of par from the ratio of actual to predicted reduction.
void updateStepBound(Lmder& s) {
    if (s.ratio <= p25) {
        double temp = s.actred >= 0.0 ? p5 : p5 * s.dirder / (s.dirder + p5 * s.actred);
        if (p1 * s.fnorm1 >= s.fnorm || temp < p1) temp = p1;
        s.delta = temp * std::min(s.delta, s.pnorm / p1);
        s.par = s.par / temp;
    } else if (s.par == 0.0 || s.ratio >= p75) {
        s.delta = s.pnorm / p5;
        s.par = p5 * s.par;
    }
}

// The tests for convergence (info 1-3), then for termination (info 5-8); 0 to go on.
int convergenceInfo(const Lmder& s, const LevenbergMarquardtSettings& settings) {
    int info = 0;
    if (std::fabs(s.actred) <= settings.ftol && s.prered <= settings.ftol && p5 * s.ratio <= 1.0)
        info = kLmReductionConverged;
    if (s.delta <= settings.xtol * s.xnorm) info = kLmStepConverged;
    if (std::fabs(s.actred) <= settings.ftol && s.prered <= settings.ftol && p5 * s.ratio <= 1.0 &&
        info == kLmStepConverged)
        info = kLmBothConverged;
    if (info != 0) return info;

    if (s.iter >= settings.maxits && settings.maxits > 0) info = kLmIterationLimit;
    if (std::fabs(s.actred) <= epsmch && s.prered <= epsmch && p5 * s.ratio <= 1.0)
        info = kLmFtolTooSmall;
    if (s.delta <= epsmch * s.xnorm) info = kLmXtolTooSmall;
    if (s.gnorm <= epsmch) info = kLmGtolTooSmall;
    return info;
}

bool finite(double v) { return std::isfinite(v); }

enum class InnerOutcome { Accepted, Retry, Abandoned, NotFinite };

// One pass of the inner loop: determine par and the step, evaluate at x + p, update the
// step bound and accept the point when the reduction ratio is large enough.
InnerOutcome innerStep(Lmder& s, LeastSquaresProblem& problem, std::span<double> x) {
    const std::size_t n = count(s);
    // Determine the Levenberg-Marquardt parameter and the direction p (in wa1).
    levenbergMarquardtParameter(s.fjac, s.ipvt, s.diag, s.qtf, s.delta, s.par, s.wa1, s.wa2);
    // Store the direction p and x + p; calculate the norm of diag * p.
    for (std::size_t j = 0; j < n; ++j) {
        s.wa1[j] = -s.wa1[j];
        s.wa2[j] = x[j] + s.wa1[j];
        s.wa3[j] = s.diag[j] * s.wa1[j];
    }
    s.pnorm = euclideanNorm(s.wa3);
    if (!finite(s.pnorm) || !finite(s.par)) return InnerOutcome::NotFinite;
    // On the first iteration, adjust the initial step bound.
    if (s.iter == 1) s.delta = std::min(s.delta, s.pnorm);

    // Evaluate the function at x + p and calculate its norm.
    if (!problem.residuals(s.wa2, s.wa4)) return InnerOutcome::Abandoned;
    s.fnorm1 = euclideanNorm(s.wa4);

    // The scaled actual reduction; -1 when the sum of squares grew ten times or more.
    s.actred = -1.0;
    if (p1 * s.fnorm1 < s.fnorm) s.actred = 1.0 - (s.fnorm1 / s.fnorm) * (s.fnorm1 / s.fnorm);
    predictReduction(s);
    s.ratio = s.prered != 0.0 ? s.actred / s.prered : 0.0;
    updateStepBound(s);
    if (!finite(s.ratio) || !finite(s.delta)) return InnerOutcome::NotFinite;

    if (s.ratio < p0001) return InnerOutcome::Retry;
    // Successful iteration: update x, fvec and their norms.
    for (std::size_t j = 0; j < n; ++j) {
        x[j] = s.wa2[j];
        s.wa2[j] = s.diag[j] * x[j];
    }
    std::copy(s.wa4.begin(), s.wa4.end(), s.fvec.begin());
    s.xnorm = euclideanNorm(s.wa2);
    s.fnorm = s.fnorm1;
    ++s.iter;
    return InnerOutcome::Accepted;
}

bool jacobianFinite(const Lmder& s) {
    for (std::size_t j = 0; j < count(s); ++j)
        if (!finite(s.wa2[j])) return false;  // a column norm sums every entry's square
    return true;
}

// The outer iteration's set-up: Jacobian, QR factorisation, scaling and gradient test.
// Returns a final info, or -2 to go on with the inner loop.
constexpr int kGoOn = -2;
int outerSetup(Lmder& s, LeastSquaresProblem& problem, std::span<double> x,
               const LevenbergMarquardtSettings& settings) {
    // Calculate the Jacobian matrix.
    if (!problem.jacobian(x, s.fjac)) return kLmAbandoned;
    // Compute the QR factorisation of the Jacobian: wa1 = rdiag, wa2 = acnorm.
    qrFactorise(s.fjac, s.ipvt, s.wa1, s.wa2);
    if (!jacobianFinite(s)) return kLmNotFinite;
    // On the first iteration, scale according to the norms of the Jacobian's columns.
    if (s.iter == 1) initialiseScaling(s, x);
    // Form Q^T fvec and store its first n components in qtf.
    formQtf(s);
    // Compute the norm of the scaled gradient and test for convergence.
    s.gnorm = scaledGradientNorm(s);
    if (s.gnorm <= settings.gtol) return kLmGradientConverged;
    // Rescale if necessary.
    for (std::size_t j = 0; j < count(s); ++j) s.diag[j] = std::max(s.diag[j], s.wa2[j]);
    return kGoOn;
}

}  // namespace

int levenbergMarquardt(LeastSquaresProblem& problem, std::size_t m, std::span<double> x,
                       const LevenbergMarquardtSettings& settings) {
    const std::size_t n = x.size();
    // Check the input parameters for errors.
    if (n == 0 || m < n || settings.ftol < 0.0 || settings.xtol < 0.0 || settings.gtol < 0.0)
        return kLmInvalidArguments;

    Lmder s(m, n);
    // Evaluate the function at the starting point and calculate its norm.
    if (!problem.residuals(x, s.fvec)) return kLmAbandoned;
    s.fnorm = euclideanNorm(s.fvec);

    // The outer loop: one Jacobian per iteration.
    while (!problem.stopRequested()) {
        problem.beginIteration();
        const int setup = outerSetup(s, problem, x, settings);
        if (setup != kGoOn) return setup;

        // The inner loop: shrink the trust region until a step succeeds.
        for (;;) {
            const InnerOutcome outcome = innerStep(s, problem, x);
            if (outcome == InnerOutcome::Abandoned) return kLmAbandoned;
            if (outcome == InnerOutcome::NotFinite) return kLmNotFinite;
            const int info = convergenceInfo(s, settings);
            if (info != 0) return info;
            if (outcome == InnerOutcome::Accepted) break;
        }
    }
    return kLmAbandoned;
}

}  // namespace quorv
