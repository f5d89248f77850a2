#include "fitting/principal_axis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "fitting/minimiser_support.h"

namespace quorv {
namespace {

// The settings of this program's PRAXIS.
constexpr double kMachep = 5e-16;
constexpr double kScbd = 1.0;  // no axis scaling
constexpr bool kIllcAtStart = false;
constexpr int kKtm = 1;  // iterations without improvement before stopping
constexpr int kMinfitMaxIterations = 30;

// The driver's rounds.
constexpr double kRoundTolerance = 1e-7;   // t0 of every round
constexpr double kRoundMaxStep = 1.0;      // h0 of every round
constexpr double kRoundsConverged = 1e-7;  // a round's change / N below this ends the rounds
constexpr int kMaxRounds = 300;            // the rounds end when the counter exceeds this
// One round's evaluation budget: far above what a round on a fit needs (a few thousand),
// it only ends the walk along a direction in which the objective is exactly flat.
constexpr long kRoundEvaluationBudget = 200000;

// The search's own signal that its evaluation budget ran out.
struct BudgetExhausted {};

// sqrt(a^2 + b^2) as MINFIT forms it, without squaring the larger magnitude.
double pythag(double a, double b)
{
    const double absA = std::fabs(a);
    const double absB = std::fabs(b);
    if (absA >= absB) return absA == 0.0 ? 0.0 : absA * std::sqrt(1.0 + (b / a) * (b / a));
    return absB * std::sqrt(1.0 + (a / b) * (a / b));
}

class Praxis {
public:
    Praxis(std::size_t n, std::vector<double>& x, const PraxisFunction& f, UniformRandom& random, long maxEvaluations)
        : n_(n),
          x_(x),
          f_(f),
          random_(random),
          maxEvaluations_(maxEvaluations),
          v_(n + 1, std::vector<double>(n + 1, 0.0)),
          d_(n + 1, 0.0),
          q0_(n + 1, 0.0),
          q1_(n + 1, 0.0),
          z_(n + 1, 0.0),
          y_(n + 1, 0.0),
          best_(x)
    {}

    double run(double t0, double h0);
    long evaluations() const { return nf_; }
    long lineSearches() const { return nl_; }
    void returnBestPoint() { x_ = best_; }
    double bestValue() const { return bestValue_; }

private:
    double evaluate(const std::vector<double>& point);
    bool mainIteration();  // true when the search has finished
    bool innerStep(std::size_t k);
    void randomStep();
    bool stepLengthTest(double lds);
    void lineSearch(std::size_t j, int nits, double& d2, double& x1, double& f1, bool fk);
    double minStepSize(bool dz, double d2) const;
    double flin(std::size_t j, double l);
    void quad();
    void newDirections();
    double norm(const std::vector<double>& v) const;

    std::size_t n_;
    std::vector<double>& x_;
    const PraxisFunction& f_;
    UniformRandom& random_;
    long maxEvaluations_;

    // Machine-dependent numbers.
    const double small_ = kMachep * kMachep;
    const double vsmall_ = small_ * small_;
    const double large_ = 1.0 / small_;
    const double vlarge_ = 1.0 / vsmall_;
    const double m2_ = std::sqrt(kMachep);
    const double m4_ = std::sqrt(m2_);

    // Heuristic numbers and the state of the search (PRAXIS's common blocks).
    bool illc_ = kIllcAtStart;
    double ldfac_ = kIllcAtStart ? 0.1 : 0.01;
    int kt_ = 0;
    double t_ = 0.0, t2_ = 0.0, h_ = 0.0;
    double fx_ = 0.0, ldt_ = 0.0, dmin_ = 0.0;
    long nf_ = 0, nl_ = 0;
    PraxisMatrix v_;               // the directions, one per column
    std::vector<double> d_;        // second-difference estimates along the directions
    std::vector<double> q0_, q1_;  // QUAD's two earlier points
    double qa_ = 0.0, qb_ = 0.0, qc_ = 0.0, qd0_ = 0.0, qd1_ = 0.0, qf1_ = 0.0;
    std::vector<double> z_, y_;

    std::vector<double> best_;
    double bestValue_ = std::numeric_limits<double>::infinity();
    std::vector<double> point_;  // FLIN's evaluation point
};

// Every evaluation goes through here: it counts, keeps the best point and holds the budget.
double Praxis::evaluate(const std::vector<double>& point)
{
    if (maxEvaluations_ > 0 && nf_ >= maxEvaluations_) throw BudgetExhausted{};
    ++nf_;
    const double value = f_(std::span<const double>(point).subspan(1, n_));
    if (value < bestValue_) {
        bestValue_ = value;
        best_ = point;
    }
    return value;
}

double Praxis::norm(const std::vector<double>& v) const
{
    double sum = 0.0;
    for (std::size_t i = 1; i <= n_; ++i) sum += v[i] * v[i];
    return std::sqrt(sum);
}

// FLIN: f along direction j (j > 0) at step l, or (j = 0) along the parabola through
// q0, x and q1 at parameter l.
double Praxis::flin(std::size_t j, double l)
{
    point_.assign(n_ + 1, 0.0);
    if (j != 0) {
        for (std::size_t i = 1; i <= n_; ++i) point_[i] = x_[i] + l * v_[i][j];
    } else {
        qa_ = (l * (l - qd1_)) / (qd0_ * (qd0_ + qd1_));
        qb_ = ((l + qd0_) * (qd1_ - l)) / (qd0_ * qd1_);
        qc_ = (l * (l + qd0_)) / (qd1_ * (qd0_ + qd1_));
        for (std::size_t i = 1; i <= n_; ++i) point_[i] = (qa_ * q0_[i] + qb_ * x_[i]) + qc_ * q1_[i];
    }
    return evaluate(point_);
}

// MIN's first step: from the second-difference estimate d2 (or dmin without one), at
// least small and at most 0.01 h.
double Praxis::minStepSize(bool dz, double d2) const
{
    double s = norm(x_);
    const double temp = dz ? dmin_ : d2;
    double t2 = m4_ * std::sqrt(std::fabs(fx_) / temp + s * ldt_) + m2_ * ldt_;
    s = m4_ * s + t_;
    if (dz && t2 > s) t2 = s;
    t2 = std::max(t2, small_);
    return std::min(t2, 0.01 * h_);
}

// MIN: minimises along direction j (or the parabola when j = 0) from x, where f is fx.
// d2 is the second-difference estimate along the line (in and out); x1 in: a first
// step (with f1 its value when fk is set), out: the step taken; at most nits retries.
void Praxis::lineSearch(std::size_t j, int nits, double& d2, double& x1, double& f1, bool fk)
{
    const double sf1 = f1;
    const double sx1 = x1;
    int k = 0;
    double xm = 0.0;
    double fm = fx_;
    const double f0 = fx_;
    bool dz = d2 < kMachep;
    const double t2 = minStepSize(dz, d2);
    if (fk && f1 <= fm) {
        xm = x1;
        fm = f1;
    }
    if (!fk || std::fabs(x1) < t2) {
        x1 = x1 >= 0.0 ? t2 : -t2;
        f1 = flin(j, x1);
    }
    if (f1 <= fm) {
        xm = x1;
        fm = f1;
    }
    double x2 = 0.0, f2 = 0.0;
    bool estimateSecondDerivative = dz;
    for (;;) {
        if (estimateSecondDerivative) {
            // f at another point, for an estimate of the second derivative.
            x2 = f0 >= f1 ? 2.0 * x1 : -x1;
            f2 = flin(j, x2);
            if (f2 <= fm) {
                xm = x2;
                fm = f2;
            }
            d2 = (x2 * (f1 - f0) - x1 * (f2 - f0)) / ((x1 * x2) * (x1 - x2));
        }
        // The first derivative at 0, and the predicted minimum, at most h away.
        const double d1 = (f1 - f0) / x1 - x1 * d2;
        dz = true;
        if (d2 <= small_)
            x2 = d1 >= 0.0 ? -h_ : h_;
        else
            x2 = (-0.5 * d1) / d2;
        if (std::fabs(x2) > h_) x2 = x2 > 0.0 ? h_ : -h_;
        // f at the predicted minimum; without success, try again.
        bool retryWithNewEstimate = false;
        for (;;) {
            f2 = flin(j, x2);
            if (k >= nits || f2 <= f0) break;
            ++k;
            if (f0 < f1 && x1 * x2 > 0.0) {
                retryWithNewEstimate = true;
                break;
            }
            x2 = 0.5 * x2;
        }
        if (!retryWithNewEstimate) break;
        estimateSecondDerivative = true;
    }
    ++nl_;
    if (f2 > fm)
        x2 = xm;
    else
        fm = f2;
    // A new estimate of the second derivative.
    if (std::fabs(x2 * (x2 - x1)) > small_)
        d2 = (x2 * (f1 - f0) - x1 * (fm - f0)) / ((x1 * x2) * (x1 - x2));
    else if (k > 0)
        d2 = 0.0;
    if (d2 <= small_) d2 = small_;
    x1 = x2;
    fx_ = fm;
    if (sf1 < fx_) {
        fx_ = sf1;
        x1 = sx1;
    }
    // A linear search moves x; a parabolic one leaves that to QUAD.
    if (j == 0) return;
    for (std::size_t i = 1; i <= n_; ++i) x_[i] += x1 * v_[i][j];
}

// QUAD: a search along the parabola through q0, q1 and x, in case the search is in a
// curved valley.
void Praxis::quad()
{
    double s = fx_;
    fx_ = qf1_;
    qf1_ = s;
    qd1_ = 0.0;
    for (std::size_t i = 1; i <= n_; ++i) {
        s = x_[i];
        const double l = q1_[i];
        x_[i] = l;
        q1_[i] = s;
        qd1_ += (s - l) * (s - l);
    }
    qd1_ = std::sqrt(qd1_);
    double l = qd1_;
    s = 0.0;
    if (qd0_ > 0.0 && qd1_ > 0.0 && nl_ >= static_cast<long>(3 * n_ * n_)) {
        double value = qf1_;
        lineSearch(0, 2, s, l, value, true);
        qa_ = (l * (l - qd1_)) / (qd0_ * (qd0_ + qd1_));
        qb_ = ((l + qd0_) * (qd1_ - l)) / (qd0_ * qd1_);
        qc_ = (l * (l + qd0_)) / (qd1_ * (qd0_ + qd1_));
    } else {
        fx_ = qf1_;
        qa_ = 0.0;
        qb_ = 0.0;
        qc_ = 1.0;
    }
    qd0_ = qd1_;
    for (std::size_t i = 1; i <= n_; ++i) {
        s = q0_[i];
        q0_[i] = x_[i];
        x_[i] = (qa_ * s + qb_ * x_[i]) + qc_ * q1_[i];
    }
}

// A random step, to leave resolution valleys.
void Praxis::randomStep()
{
    for (std::size_t i = 1; i <= n_; ++i) {
        const double s = (0.1 * ldt_ + t2_ * std::pow(10.0, kt_)) * (random_.next() - 0.5);
        z_[i] = s;
        for (std::size_t j = 1; j <= n_; ++j) x_[j] += s * v_[j][i];
    }
    fx_ = evaluate(x_);
}

// Whether the step taken since the inner step began stayed below half the tolerance
// more than ktm times in a row: then the search has finished.
bool Praxis::stepLengthTest(double lds)
{
    ldt_ = ldfac_ * ldt_;
    if (ldt_ < lds) ldt_ = lds;
    t2_ = m2_ * norm(x_) + t_;
    if (ldt_ > 0.5 * t2_) kt_ = -1;
    ++kt_;
    return kt_ > kKtm;
}

// One pass of the inner loop for k = 2 ... n.
bool Praxis::innerStep(std::size_t k)
{
    y_ = x_;
    const double sf = fx_;
    if (kt_ > 0) illc_ = true;
    std::size_t kl = k;
    for (;;) {
        kl = k;
        double df = 0.0;
        if (illc_) randomStep();
        // Along the "non-conjugate" directions k ... n.
        for (std::size_t k2 = k; k2 <= n_; ++k2) {
            const double sl = fx_;
            double s = 0.0;
            double value = fx_;
            lineSearch(k2, 2, d_[k2], s, value, false);
            s = illc_ ? d_[k2] * ((s + z_[k2]) * (s + z_[k2])) : sl - fx_;
            if (!(df > s)) {
                df = s;
                kl = k2;
            }
        }
        if (illc_ || df >= std::fabs((100.0 * kMachep) * fx_)) break;
        // Little improvement on the first try: start the inner step again with random steps.
        illc_ = true;
    }
    // Along the "conjugate" directions 1 ... k-1.
    for (std::size_t k2 = 1; k2 < k; ++k2) {
        double s = 0.0;
        double value = fx_;
        lineSearch(k2, 2, d_[k2], s, value, false);
    }
    const double f1 = fx_;
    fx_ = sf;
    double lds = 0.0;
    for (std::size_t i = 1; i <= n_; ++i) {
        const double sl = x_[i] - y_[i];
        x_[i] = y_[i];
        y_[i] = sl;
        lds += sl * sl;
    }
    lds = std::sqrt(lds);
    if (lds > small_) {
        // Discard direction kl; the new direction k is the normalised step of this pass.
        for (std::size_t i = kl - 1; i >= k; --i) {
            for (std::size_t j = 1; j <= n_; ++j) v_[j][i + 1] = v_[j][i];
            d_[i + 1] = d_[i];
        }
        d_[k] = 0.0;
        for (std::size_t i = 1; i <= n_; ++i) v_[i][k] = y_[i] / lds;
        double value = f1;
        lineSearch(k, 4, d_[k], lds, value, true);
        if (lds <= 0.0) {
            lds = -lds;
            for (std::size_t i = 1; i <= n_; ++i) v_[i][k] = -v_[i][k];
        }
    }
    return stepLengthTest(lds);
}

// After QUAD: rescale the directions by 1/sqrt(d), take the principal axes of the
// approximating quadratic form from MINFIT, and order them by decreasing d.
void Praxis::newDirections()
{
    double dn = 0.0;
    for (std::size_t i = 1; i <= n_; ++i) {
        d_[i] = 1.0 / std::sqrt(d_[i]);
        if (dn < d_[i]) dn = d_[i];
    }
    for (std::size_t j = 1; j <= n_; ++j) {
        const double s = d_[j] / dn;
        for (std::size_t i = 1; i <= n_; ++i) v_[i][j] *= s;
    }
    static_assert(kScbd <= 1.0, "axis scaling is not part of this program's PRAXIS");
    // MINFIT works on the transpose.
    for (std::size_t i = 2; i <= n_; ++i)
        for (std::size_t j = 1; j < i; ++j) std::swap(v_[i][j], v_[j][i]);
    minfit(n_, kMachep, vsmall_, v_, d_);
    for (std::size_t i = 1; i <= n_; ++i) {
        const double dni = dn * d_[i];
        if (dni > large_)
            d_[i] = vsmall_;
        else if (dni < small_)
            d_[i] = vlarge_;
        else
            d_[i] = 1.0 / (dni * dni);
    }
    sortDecreasing(n_, d_, v_);
    dmin_ = d_[n_];
    if (dmin_ < small_) dmin_ = small_;
    illc_ = m2_ * d_[1] > dmin_;
}

bool Praxis::mainIteration()
{
    double sf = d_[1];
    d_[1] = 0.0;
    double s = 0.0;
    // Along the first direction; it is turned round when the step was not positive.
    double value = fx_;
    lineSearch(1, 2, d_[1], s, value, false);
    if (s <= 0.0)
        for (std::size_t i = 1; i <= n_; ++i) v_[i][1] = -v_[i][1];
    if (!(sf > 0.9 * d_[1] && 0.9 * sf < d_[1]))
        for (std::size_t i = 2; i <= n_; ++i) d_[i] = 0.0;
    for (std::size_t k = 2; k <= n_; ++k)
        if (innerStep(k)) return true;
    // With one variable the inner loop, and with it the stopping test, never runs: the
    // test takes the step of the line search instead, or the search would never end.
    if (n_ == 1 && stepLengthTest(std::fabs(s))) return true;
    quad();
    newDirections();
    return false;
}

double Praxis::run(double t0, double h0)
{
    fx_ = evaluate(x_);
    qf1_ = fx_;
    t_ = small_ + std::fabs(t0);
    t2_ = t_;
    dmin_ = small_;
    h_ = h0;
    if (h_ < 100.0 * t_) h_ = 100.0 * t_;
    ldt_ = h_;
    // The first directions are the coordinate axes.
    for (std::size_t i = 1; i <= n_; ++i) v_[i][i] = 1.0;
    d_[1] = 0.0;
    qd0_ = 0.0;
    q0_ = x_;
    q1_ = x_;
    while (!mainIteration()) {}
    return fx_;
}

}  // namespace

namespace {

// MINFIT, part 1: Householder's reduction to bidiagonal form (diagonal q, superdiagonal
// e). Returns the largest |q_i| + |e_i|, the scale of the convergence test.
double bidiagonalise(std::size_t n, double tol, PraxisMatrix& ab, std::vector<double>& q, std::vector<double>& e)
{
    double g = 0.0, x = 0.0;
    for (std::size_t i = 1; i <= n; ++i) {
        e[i] = g;
        double s = 0.0;
        const std::size_t l = i + 1;
        for (std::size_t j = i; j <= n; ++j) s += ab[j][i] * ab[j][i];
        g = 0.0;
        if (s >= tol) {
            double f = ab[i][i];
            g = std::sqrt(s);
            if (f >= 0.0) g = -g;
            const double h = f * g - s;
            ab[i][i] = f - g;
            for (std::size_t j = l; j <= n; ++j) {
                f = 0.0;
                for (std::size_t k = i; k <= n; ++k) f += ab[k][i] * ab[k][j];
                f /= h;
                for (std::size_t k = i; k <= n; ++k) ab[k][j] += f * ab[k][i];
            }
        }
        q[i] = g;
        s = 0.0;
        if (i != n)
            for (std::size_t j = l; j <= n; ++j) s += ab[i][j] * ab[i][j];
        g = 0.0;
        if (s >= tol && i != n) {
            const double f = ab[i][i + 1];
            g = std::sqrt(s);
            if (f >= 0.0) g = -g;
            const double h = f * g - s;
            ab[i][i + 1] = f - g;
            for (std::size_t j = l; j <= n; ++j) e[j] = ab[i][j] / h;
            for (std::size_t j = l; j <= n; ++j) {
                s = 0.0;
                for (std::size_t k = l; k <= n; ++k) s += ab[j][k] * ab[i][k];
                for (std::size_t k = l; k <= n; ++k) ab[j][k] += s * e[k];
            }
        }
        const double y = std::fabs(q[i]) + std::fabs(e[i]);
        if (y > x) x = y;
    }
    return x;
}

// MINFIT, part 2: accumulation of the right-hand transformations into ab (V).
void accumulateRightTransformations(std::size_t n, PraxisMatrix& ab, const std::vector<double>& e)
{
    ab[n][n] = 1.0;
    double g = e[n];
    std::size_t l = n;
    for (std::size_t i = n - 1; i >= 1; --i) {
        if (g != 0.0) {
            const double h = ab[i][i + 1] * g;
            for (std::size_t j = l; j <= n; ++j) ab[j][i] = ab[i][j] / h;
            for (std::size_t j = l; j <= n; ++j) {
                double s = 0.0;
                for (std::size_t k = l; k <= n; ++k) s += ab[i][k] * ab[k][j];
                for (std::size_t k = l; k <= n; ++k) ab[k][j] += s * ab[k][i];
            }
        }
        for (std::size_t j = l; j <= n; ++j) {
            ab[i][j] = 0.0;
            ab[j][i] = 0.0;
        }
        ab[i][i] = 1.0;
        g = e[i];
        l = i;
    }
}

// MINFIT, part 3: diagonalisation of the bidiagonal form by QR iterations with shifts,
// the rotations applied to V; at most 30 iterations per singular value.
void diagonalise(std::size_t n, double eps, PraxisMatrix& ab, std::vector<double>& q, std::vector<double>& e)
{
    for (std::size_t k = n; k >= 1; --k) {
        int kt = 0;
        for (;;) {
            if (++kt > kMinfitMaxIterations) e[k] = 0.0;  // the QR iteration failed: accept
            // Test for splitting; e[1] is always 0.
            std::size_t ll = k;
            bool cancel = false;
            for (;; --ll) {
                if (std::fabs(e[ll]) <= eps) break;
                if (ll == 1) {
                    cancel = true;
                    break;
                }
                if (std::fabs(q[ll - 1]) <= eps) {
                    cancel = true;
                    break;
                }
            }
            if (cancel) {
                // Cancellation of e[ll] when ll > 1.
                double c = 0.0, s = 1.0;
                for (std::size_t i = ll; i <= k; ++i) {
                    const double f = s * e[i];
                    e[i] = c * e[i];
                    if (std::fabs(f) <= eps) break;
                    const double gg = q[i];
                    double h = pythag(f, gg);
                    q[i] = h;
                    double gc = gg;
                    if (h == 0.0) {
                        gc = 1.0;
                        h = 1.0;
                    }
                    c = gc / h;
                    s = -f / h;
                }
            }
            // Test for convergence.
            double z = q[k];
            if (ll == k) {
                // Convergence: q[k] is made non-negative.
                if (z < 0.0) {
                    q[k] = -z;
                    for (std::size_t j = 1; j <= n; ++j) ab[j][k] = -ab[j][k];
                }
                break;
            }
            // Shift from the bottom 2 x 2 minor.
            double xx = q[ll];
            double y = q[k - 1];
            double gg = e[k - 1];
            double h = e[k];
            double f = ((y - z) * (y + z) + (gg - h) * (gg + h)) / (2.0 * h * y);
            gg = std::sqrt(f * f + 1.0);
            const double temp = f >= 0.0 ? f + gg : f - gg;
            f = ((xx - z) * (xx + z) + h * (y / temp - h)) / xx;
            // The next QR transformation.
            double c = 1.0, s = 1.0;
            for (std::size_t i = ll + 1; i <= k; ++i) {
                gg = e[i];
                y = q[i];
                h = s * gg;
                gg = gg * c;
                z = pythag(f, h);
                e[i - 1] = z;
                if (z == 0.0) {
                    f = 1.0;
                    z = 1.0;
                }
                c = f / z;
                s = h / z;
                f = xx * c + gg * s;
                gg = -xx * s + gg * c;
                h = y * s;
                y = y * c;
                for (std::size_t j = 1; j <= n; ++j) {
                    const double a = ab[j][i - 1];
                    const double b = ab[j][i];
                    ab[j][i - 1] = a * c + b * s;
                    ab[j][i] = -a * s + b * c;
                }
                z = pythag(f, h);
                q[i - 1] = z;
                if (z == 0.0) {
                    f = 1.0;
                    z = 1.0;
                }
                c = f / z;
                s = h / z;
                f = c * gg + s * y;
                xx = -s * gg + c * y;
            }
            e[ll] = 0.0;
            e[k] = f;
            q[k] = xx;
        }
    }
}

}  // namespace

void minfit(std::size_t n, double eps, double tol, PraxisMatrix& ab, std::vector<double>& q)
{
    if (n == 1) {
        q[1] = ab[1][1];
        ab[1][1] = 1.0;
        return;
    }
    std::vector<double> e(n + 1, 0.0);
    const double x = bidiagonalise(n, tol, ab, q, e);
    accumulateRightTransformations(n, ab, e);
    diagonalise(n, eps * x, ab, q, e);
}

void sortDecreasing(std::size_t n, std::vector<double>& d, PraxisMatrix& v)
{
    for (std::size_t i = 1; i < n; ++i) {
        std::size_t k = i;
        double s = d[i];
        for (std::size_t j = i + 1; j <= n; ++j) {
            if (d[j] > s) {
                k = j;
                s = d[j];
            }
        }
        if (k <= i) continue;
        d[k] = d[i];
        d[i] = s;
        for (std::size_t j = 1; j <= n; ++j) std::swap(v[j][i], v[j][k]);
    }
}

PraxisOutcome principalAxis(std::size_t n, std::vector<double>& x, double h0, double t0, const PraxisFunction& f,
                            UniformRandom& random, long maxEvaluations)
{
    PraxisOutcome outcome;
    if (n == 0) return outcome;
    Praxis praxis(n, x, f, random, maxEvaluations);
    try {
        outcome.fx = praxis.run(t0, h0);
    } catch (const PraxisAbandon&) {
        outcome.abandoned = true;
    } catch (const BudgetExhausted&) {
        outcome.budgetExhausted = true;
    }
    if (outcome.abandoned || outcome.budgetExhausted) {
        praxis.returnBestPoint();
        outcome.fx = praxis.bestValue();
    }
    outcome.evaluations = praxis.evaluations();
    outcome.lineSearches = praxis.lineSearches();
    return outcome;
}

namespace {

// The objective as PRAXIS sees it. A set formula error flag or stop flag abandons the
// round at once (PRAXIS itself tests neither, and a round can be long).
class RoundObjective {
public:
    RoundObjective(FitObjective& objective, FitControl& control) : objective_(objective), control_(control) {}

    double operator()(std::span<const double> x)
    {
        evaluateCurrentAt(objective_, x, value_);
        if (control_.letEventsRun() || objective_.formulaError()) throw PraxisAbandon{};
        return value_;
    }

private:
    FitObjective& objective_;
    FitControl& control_;
    double value_ = 0.0;
};

void showRoundProgress(const FitControl& control, int rounds)
{
    switch (rounds) {
    case 30:
        control.setProgress(10);
        break;
    case 90:
        control.setProgress(30);
        break;
    case 180:
        control.setProgress(60);
        break;
    case 270:
        control.setProgress(90);
        break;
    default:
        break;
    }
}

}  // namespace

MinimiserResult runPrincipalAxis(MinimiserRun& run, std::span<double> x)
{
    const std::size_t n = run.objective.parameterCount();
    const double pointCount = static_cast<double>(std::max<std::size_t>(run.objective.pointCount(), 1));
    std::vector<double> start(n + 1, 0.0);
    std::copy(x.begin(), x.end(), start.begin() + 1);
    UniformRandom random(run.settings.seed);
    RoundObjective wrapper(run.objective, run.control);
    const PraxisFunction f = [&wrapper](std::span<const double> point) { return wrapper(point); };
    int rounds = 0;
    int info = kPrincipalAxisAbandoned;
    // The rounds end when a round no longer improves the objective: the change of the
    // round's final value, not of its last two evaluations, which are line-search probes
    // and can agree by chance long before the fit is reached.
    double lastValue = 0.0;
    for (;;) {
        const PraxisOutcome outcome =
            principalAxis(n, start, kRoundMaxStep, kRoundTolerance, f, random, kRoundEvaluationBudget);
        ++rounds;
        showRoundProgress(run.control, rounds);
        run.control.letEventsRun();
        if (outcome.abandoned || run.control.stopRequested() || run.objective.formulaError()) break;
        const double lastChange = std::fabs(lastValue - outcome.fx);
        lastValue = outcome.fx;
        if (lastChange / pointCount < kRoundsConverged) {
            info = kPrincipalAxisConverged;
            break;
        }
        if (rounds > kMaxRounds) {
            info = kPrincipalAxisRoundLimit;
            break;
        }
    }
    std::copy(start.begin() + 1, start.end(), x.begin());
    requireFiniteResult(run.objective, x);
    return {info, rounds, "number of iterations =" + std::to_string(rounds - 1)};
}

}  // namespace quorv
