#include "fitting/levenberg_marquardt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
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

// The work data of one run. MINPACK's lmder reuses wa1-wa4 for several things; here each
// vector has one purpose, with lmder's name in the comment.
struct Lmder {
    Lmder(std::size_t m, std::size_t n)
        : fvec(m),
          jacobian(m, n),
          fjac(m, n),
          diag(n),
          qtf(n),
          rdiag(n),
          acnorm(n),
          columnNorms(n),
          step(n),
          trialX(n),
          scaledStep(n),
          scaledX(n),
          modelStep(n),
          trialF(m),
          qtfWork(m),
          sdiag(n),
          ipvt(n),
          held(n)
    {}

    std::vector<double> fvec;         // residuals at x
    ColumnMatrix jacobian;            // the Jacobian at x, as the problem gave it
    ColumnMatrix fjac;                // the Jacobian with held columns zeroed, then its QR factors
    std::vector<double> diag;         // scaling of the variables (mode 1: from the column norms)
    std::vector<double> qtf;          // the first n components of Q^T fvec
    std::vector<double> rdiag;        // wa1 after qrfac: the diagonal of R
    std::vector<double> acnorm;       // wa2 after qrfac: column norms of the factorised matrix
    std::vector<double> columnNorms;  // column norms of the whole Jacobian (the scaling)
    std::vector<double> step;         // wa1 after lmpar: the step p
    std::vector<double> trialX;       // wa2: x + p, kept inside the box
    std::vector<double> scaledStep;   // wa3: diag * (trialX - x)
    std::vector<double> scaledX;      // wa2 after a successful step: diag * x
    std::vector<double> modelStep;    // wa3 in the prediction: R P^T (trialX - x)
    std::vector<double> trialF;       // wa4: residuals at trialX
    std::vector<double> qtfWork;      // wa4 in forming qtf: Q^T fvec, all m components
    std::vector<double> sdiag;        // lmpar's work vector (the diagonal of qrsolv's S)
    std::vector<std::size_t> ipvt;    // the column permutation of qrfac
    std::vector<bool> held;           // variables held at their bound in this iteration

    double par = 0.0;    // the Levenberg-Marquardt parameter
    double delta = 0.0;  // the step bound
    double fnorm = 0.0, fnorm1 = 0.0, xnorm = 0.0, pnorm = 0.0, gnorm = 0.0;
    double actred = 0.0, prered = 0.0, dirder = 0.0, ratio = 0.0;
    int iter = 1;
};

std::size_t count(const Lmder& s) { return s.diag.size(); }

bool finite(double v) { return std::isfinite(v); }

// The box, or none.
class Box {
public:
    explicit Box(LevenbergMarquardtBounds b) : b_(b) {}
    bool bounded() const { return !b_.empty(); }
    double project(std::size_t j, double v) const { return bounded() ? std::clamp(v, b_.lower[j], b_.upper[j]) : v; }
    // The trial value of x + p: a step that would cross a bound goes half the way to it
    // instead, so no iterate lands on a bound it merely overshot (a CPE exponent pushed
    // to 0 by an early step of a fit from a poor start would otherwise stay there). A
    // solution on a bound is still approached, halving the distance per iteration.
    double trial(std::size_t j, double x, double p) const
    {
        if (!bounded()) return x + p;
        const double v = x + p;
        if (v > b_.upper[j]) return x + kTheta * (b_.upper[j] - x);
        if (v < b_.lower[j]) return x + kTheta * (b_.lower[j] - x);
        return v;
    }
    static constexpr double kTheta = 0.5;
    bool atLower(std::size_t j, double v) const { return bounded() && v <= b_.lower[j]; }
    bool atUpper(std::size_t j, double v) const { return bounded() && v >= b_.upper[j]; }

private:
    LevenbergMarquardtBounds b_;
};

// qtf := the first n components of Q^T fvec; the diagonal of fjac becomes R's diagonal.
void formQtf(Lmder& s)
{
    const std::size_t m = s.fvec.size();
    std::copy(s.fvec.begin(), s.fvec.end(), s.qtfWork.begin());
    for (std::size_t j = 0; j < count(s); ++j) {
        if (s.fjac(j, j) != 0.0) {
            double sum = 0.0;
            for (std::size_t i = j; i < m; ++i) sum += s.fjac(i, j) * s.qtfWork[i];
            const double temp = -sum / s.fjac(j, j);
            for (std::size_t i = j; i < m; ++i) s.qtfWork[i] += s.fjac(i, j) * temp;
        }
        s.fjac(j, j) = s.rdiag[j];
        s.qtf[j] = s.qtfWork[j];
    }
}

// On the first iteration: scale by the column norms and set the initial step bound.
void initialiseScaling(Lmder& s, std::span<const double> x)
{
    for (std::size_t j = 0; j < count(s); ++j) {
        s.diag[j] = s.columnNorms[j] == 0.0 ? 1.0 : s.columnNorms[j];
        s.scaledX[j] = s.diag[j] * x[j];
    }
    s.xnorm = euclideanNorm(s.scaledX);
    s.delta = factor * s.xnorm;
    if (s.delta == 0.0) s.delta = factor;
}

// gnorm: the largest cosine between fvec and a scaled column of the factorised Jacobian
// (held columns are zero and do not count).
double scaledGradientNorm(const Lmder& s)
{
    double gnorm = 0.0;
    if (s.fnorm == 0.0) return gnorm;
    for (std::size_t j = 0; j < count(s); ++j) {
        const double norm = s.acnorm[s.ipvt[j]];
        if (norm == 0.0) continue;
        double sum = 0.0;
        for (std::size_t i = 0; i <= j; ++i) sum += s.fjac(i, j) * (s.qtf[i] / s.fnorm);
        gnorm = std::max(gnorm, std::fabs(sum / norm));
    }
    return gnorm;
}

// The scaled predicted reduction and the scaled directional derivative of the step
// d = trialX - x. For lmpar's own step MINPACK's closed form holds; a step cut by the box
// is predicted from the linear model itself: ||f + J d||^2 = ||f||^2 + 2 qtf.w + ||w||^2
// with w = R P^T d.
void predictReduction(Lmder& s, std::span<const double> x, bool shortened)
{
    std::fill(s.modelStep.begin(), s.modelStep.end(), 0.0);
    for (std::size_t j = 0; j < count(s); ++j) {
        const std::size_t l = s.ipvt[j];
        const double temp = s.trialX[l] - x[l];
        for (std::size_t i = 0; i <= j; ++i) s.modelStep[i] += s.fjac(i, j) * temp;
    }
    const double temp1 = euclideanNorm(s.modelStep) / s.fnorm;
    if (!shortened) {
        const double temp2 = (std::sqrt(s.par) * s.pnorm) / s.fnorm;
        s.prered = temp1 * temp1 + temp2 * temp2 / p5;
        s.dirder = -(temp1 * temp1 + temp2 * temp2);
        return;
    }
    double cross = 0.0;
    for (std::size_t i = 0; i < count(s); ++i) cross += s.qtf[i] * s.modelStep[i];
    cross /= s.fnorm * s.fnorm;
    s.prered = -(2.0 * cross + temp1 * temp1);
    s.dirder = cross;
}

// Update of the step bound and of par from the ratio of actual to predicted reduction.
void updateStepBound(Lmder& s)
{
    if (s.ratio <= p25) {
        double temp = s.actred >= 0.0 ? p5 : p5 * s.dirder / (s.dirder + p5 * s.actred);
        if (p1 * s.fnorm1 >= s.fnorm || temp < p1) temp = p1;
        // A shortened step's directional derivative may be positive: never widen on failure.
        temp = std::min(temp, p5);
        s.delta = temp * std::min(s.delta, s.pnorm / p1);
        s.par = s.par / temp;
    } else if (s.par == 0.0 || s.ratio >= p75) {
        s.delta = s.pnorm / p5;
        s.par = p5 * s.par;
    }
}

// The tests for convergence (info 1-3), then for termination (info 5-8); 0 to go on.
int convergenceInfo(const Lmder& s, const LevenbergMarquardtSettings& settings)
{
    int info = 0;
    if (std::fabs(s.actred) <= settings.ftol && s.prered <= settings.ftol && p5 * s.ratio <= 1.0)
        info = kLmReductionConverged;
    if (s.delta <= settings.xtol * s.xnorm) info = kLmStepConverged;
    if (std::fabs(s.actred) <= settings.ftol && s.prered <= settings.ftol && p5 * s.ratio <= 1.0 &&
        info == kLmStepConverged)
        info = kLmBothConverged;
    if (info != 0) return info;

    if (s.iter >= settings.maxits && settings.maxits > 0) info = kLmIterationLimit;
    if (std::fabs(s.actred) <= epsmch && s.prered <= epsmch && p5 * s.ratio <= 1.0) info = kLmFtolTooSmall;
    if (s.delta <= epsmch * s.xnorm) info = kLmXtolTooSmall;
    if (s.gnorm <= epsmch) info = kLmGtolTooSmall;
    return info;
}

// Holds the variables at a bound whose steepest-descent direction -J^T f leaves the box.
void holdByGradient(Lmder& s, std::span<const double> x, const Box& box)
{
    const std::size_t m = s.fvec.size();
    for (std::size_t j = 0; j < count(s); ++j) {
        double g = 0.0;  // the gradient of ||f||^2 / 2
        for (std::size_t i = 0; i < m; ++i) g += s.jacobian(i, j) * s.fvec[i];
        s.held[j] = (box.atLower(j, x[j]) && g > 0.0) || (box.atUpper(j, x[j]) && g < 0.0);
    }
}

// The QR factorisation of the Jacobian without its held columns, qtf and the gradient
// test. Returns the final info when the gradient has converged.
std::optional<int> factorise(Lmder& s, const LevenbergMarquardtSettings& settings)
{
    const std::size_t m = s.fvec.size();
    for (std::size_t j = 0; j < count(s); ++j) {
        std::span<const double> from = s.jacobian.column(j);
        std::span<double> to = s.fjac.column(j);
        if (s.held[j])
            std::fill(to.begin(), to.end(), 0.0);
        else
            std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(m), to.begin());
    }
    // Compute the QR factorisation of the Jacobian.
    qrFactorise(s.fjac, s.ipvt, s.rdiag, s.acnorm);
    // Form Q^T fvec and store its first n components in qtf.
    formQtf(s);
    // Compute the norm of the scaled gradient and test for convergence.
    s.gnorm = scaledGradientNorm(s);
    if (s.gnorm <= settings.gtol) return kLmGradientConverged;
    return std::nullopt;
}

// The outer iteration's set-up: Jacobian, scaling, held variables, factorisation and
// gradient test. Returns the final info, or nothing to go on with the inner loop.
std::optional<int> outerSetup(Lmder& s, LeastSquaresProblem& problem, std::span<const double> x,
                              const LevenbergMarquardtSettings& settings, const Box& box)
{
    // Calculate the Jacobian matrix.
    if (!problem.jacobian(x, s.fvec, s.jacobian)) return kLmAbandoned;
    for (std::size_t j = 0; j < count(s); ++j) {
        s.columnNorms[j] = euclideanNorm(s.jacobian.column(j));
        if (!finite(s.columnNorms[j])) return kLmNotFinite;  // a norm sums every entry's square
    }
    // On the first iteration, scale according to the norms of the Jacobian's columns.
    if (s.iter == 1) initialiseScaling(s, x);
    holdByGradient(s, x, box);
    if (std::optional<int> info = factorise(s, settings)) return info;
    // Rescale if necessary.
    for (std::size_t j = 0; j < count(s); ++j) s.diag[j] = std::max(s.diag[j], s.columnNorms[j]);
    return std::nullopt;
}

enum class InnerOutcome { Accepted, Retry, Abandoned, NotFinite, Converged };

// Determines par and the step p. A free variable at a bound whose step would leave the
// box is held too, and the step is determined again without it.
std::optional<int> determineStep(Lmder& s, std::span<const double> x, const Box& box,
                                 const LevenbergMarquardtSettings& settings)
{
    for (;;) {
        levenbergMarquardtParameter(s.fjac, s.ipvt, s.diag, s.qtf, s.delta, s.par, s.step, s.sdiag);
        bool newlyHeld = false;
        for (std::size_t j = 0; j < count(s); ++j) {
            s.step[j] = s.held[j] ? 0.0 : -s.step[j];
            if (s.held[j]) continue;
            if ((box.atLower(j, x[j]) && s.step[j] < 0.0) || (box.atUpper(j, x[j]) && s.step[j] > 0.0)) {
                s.held[j] = true;
                newlyHeld = true;
            }
        }
        if (!newlyHeld) return std::nullopt;
        if (std::optional<int> info = factorise(s, settings)) return info;
    }
}

// One pass of the inner loop: determine par and the step, evaluate at the
// x + p, update the step bound and accept the point when the reduction ratio is large
// enough.
InnerOutcome innerStep(Lmder& s, LeastSquaresProblem& problem, std::span<double> x, const Box& box,
                       const LevenbergMarquardtSettings& settings, int& info)
{
    const std::size_t n = count(s);
    if (std::optional<int> converged = determineStep(s, x, box, settings)) {
        info = *converged;
        return InnerOutcome::Converged;
    }
    // Store x + p kept inside the box; calculate the norm of diag times the step taken.
    bool shortened = false;
    for (std::size_t j = 0; j < n; ++j) {
        s.trialX[j] = box.trial(j, x[j], s.step[j]);
        shortened = shortened || s.trialX[j] != x[j] + s.step[j];
        s.scaledStep[j] = s.diag[j] * (s.trialX[j] - x[j]);
    }
    s.pnorm = euclideanNorm(s.scaledStep);
    if (!finite(s.pnorm) || !finite(s.par)) return InnerOutcome::NotFinite;
    // On the first iteration, adjust the initial step bound.
    if (s.iter == 1) s.delta = std::min(s.delta, s.pnorm);

    // Evaluate the function at the trial point and calculate its norm.
    if (!problem.residuals(s.trialX, s.trialF)) return InnerOutcome::Abandoned;
    s.fnorm1 = euclideanNorm(s.trialF);

    // The scaled actual reduction; -1 when the sum of squares grew ten times or more.
    s.actred = -1.0;
    if (p1 * s.fnorm1 < s.fnorm) s.actred = 1.0 - (s.fnorm1 / s.fnorm) * (s.fnorm1 / s.fnorm);
    predictReduction(s, x, shortened);
    // A step shortened by the box may not even promise a reduction; it is then a failure,
    // however the actual value moved (a ratio of two negative numbers would accept a rise).
    s.ratio = s.prered > 0.0 || (!shortened && s.prered != 0.0) ? s.actred / s.prered : 0.0;
    updateStepBound(s);
    if (!finite(s.ratio) || !finite(s.delta)) return InnerOutcome::NotFinite;

    if (s.ratio < p0001) return InnerOutcome::Retry;
    // Successful iteration: update x, fvec and their norms.
    for (std::size_t j = 0; j < n; ++j) {
        x[j] = s.trialX[j];
        s.scaledX[j] = s.diag[j] * x[j];
    }
    std::copy(s.trialF.begin(), s.trialF.end(), s.fvec.begin());
    s.xnorm = euclideanNorm(s.scaledX);
    s.fnorm = s.fnorm1;
    ++s.iter;
    return InnerOutcome::Accepted;
}

}  // namespace

int levenbergMarquardt(LeastSquaresProblem& problem, std::size_t m, std::span<double> x,
                       const LevenbergMarquardtSettings& settings, LevenbergMarquardtBounds bounds)
{
    const std::size_t n = x.size();
    // Check the input parameters for errors.
    if (n == 0 || m < n || settings.ftol < 0.0 || settings.xtol < 0.0 || settings.gtol < 0.0)
        return kLmInvalidArguments;
    if (!bounds.empty() && (bounds.lower.size() != n || bounds.upper.size() != n)) return kLmInvalidArguments;
    const Box box(bounds);
    for (std::size_t j = 0; j < n; ++j) x[j] = box.project(j, x[j]);

    Lmder s(m, n);
    // Evaluate the function at the starting point and calculate its norm.
    if (!problem.residuals(x, s.fvec)) return kLmAbandoned;
    s.fnorm = euclideanNorm(s.fvec);

    // The outer loop: one Jacobian per iteration.
    while (!problem.stopRequested()) {
        problem.beginIteration();
        if (std::optional<int> info = outerSetup(s, problem, x, settings, box)) return *info;

        // The inner loop: shrink the trust region until a step succeeds.
        for (;;) {
            int info = 0;
            const InnerOutcome outcome = innerStep(s, problem, x, box, settings, info);
            if (outcome == InnerOutcome::Converged) return info;
            if (outcome == InnerOutcome::Abandoned) return kLmAbandoned;
            if (outcome == InnerOutcome::NotFinite) return kLmNotFinite;
            info = convergenceInfo(s, settings);
            if (info != 0) return info;
            if (outcome == InnerOutcome::Accepted) break;
        }
    }
    return kLmAbandoned;
}

}  // namespace quorv
