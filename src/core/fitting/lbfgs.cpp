#include "fitting/lbfgs.h"

#include <algorithm>
#include <cmath>

#include "fitting/minimiser_support.h"
#include "support/error.h"

namespace quorv {
namespace {

constexpr double kRelativeStep = 1e-4;  // gradient step h_i = 1e-4 x_i
constexpr double kZeroStep = 1e-8;      // ... at x_i = 0, where 1e-4 x_i would be 0

double dot(std::size_t n, const double* a, const double* b)
{
    double sum = 0.0;
    for (std::size_t i = 1; i <= n; ++i) sum += a[i] * b[i];
    return sum;
}

// y += a x over entries 1 ... n.
void axpy(std::size_t n, double a, const double* x, double* y)
{
    for (std::size_t i = 1; i <= n; ++i) y[i] += a * x[i];
}

double norm(std::size_t n, const std::vector<double>& v) { return std::sqrt(dot(n, v.data(), v.data())); }

// The published routine's work vector w of n (2m + 1) + 2m reals, indexed from 1:
// w[1 ... n] the search direction being formed; w[n + 1 ... n + m] rho = 1 / y's;
// w[n + m + 1 ... n + 2m] the alpha values; from ispt = n + 2m the m stored directions
// (steps s), from iypt = ispt + n m the m gradient changes y.
class Lbfgs {
public:
    Lbfgs(LbfgsProblem& problem, std::size_t n, std::size_t m, std::vector<double>& x, const LbfgsSettings& settings)
        : problem_(problem),
          n_(n),
          m_(m),
          x_(x),
          settings_(settings),
          w_(n * (2 * m + 1) + 2 * m + 1, 0.0),
          g_(n + 1, 0.0),
          xold_(n + 1, 0.0),
          gold_(n + 1, 0.0),
          diag_(n + 1, 1.0),
          wa_(n + 1, 0.0),
          ispt_(n + 2 * m),
          iypt_(ispt_ + n * m)
    {}

    LbfgsOutcome run();

private:
    double* s(std::size_t slot) { return w_.data() + ispt_ + slot * n_; }
    double* y(std::size_t slot) { return w_.data() + iypt_ + slot * n_; }
    bool twoLoopRecursion();
    int convergenceTest(double fold) const;

    LbfgsProblem& problem_;
    std::size_t n_, m_;
    std::vector<double>& x_;
    const LbfgsSettings& settings_;
    std::vector<double> w_, g_, xold_, gold_, diag_, wa_;
    std::size_t ispt_, iypt_;
    double f_ = 0.0;
    std::size_t point_ = 0;  // the slot the next pair goes into (cyclic)
    std::size_t npt_ = 0;    // point * n of the latest pair
    int iter_ = 0;
};

// The new direction -H g into w[1 ... n] and into the slot of the next pair: the first
// loop runs over the pairs newest first, the second oldest first.
bool Lbfgs::twoLoopRecursion()
{
    const std::size_t bound = std::min<std::size_t>(static_cast<std::size_t>(iter_ - 1), m_);
    const double ys = dot(n_, w_.data() + iypt_ + npt_, w_.data() + ispt_ + npt_);
    const double yy = dot(n_, w_.data() + iypt_ + npt_, w_.data() + iypt_ + npt_);
    if (ys == 0.0 || yy == 0.0) return false;
    std::fill(diag_.begin() + 1, diag_.end(), ys / yy);
    std::size_t cp = point_ == 0 ? m_ : point_;
    w_[n_ + cp] = 1.0 / ys;
    for (std::size_t i = 1; i <= n_; ++i) w_[i] = -g_[i];
    cp = point_;
    for (std::size_t i = 1; i <= bound; ++i) {
        cp = cp == 0 ? m_ - 1 : cp - 1;
        const double sq = dot(n_, s(cp), w_.data());
        const std::size_t inmc = n_ + m_ + cp + 1;
        w_[inmc] = w_[n_ + cp + 1] * sq;
        axpy(n_, -w_[inmc], y(cp), w_.data());
    }
    for (std::size_t i = 1; i <= n_; ++i) w_[i] = diag_[i] * w_[i];
    for (std::size_t i = 1; i <= bound; ++i) {
        const double yr = dot(n_, y(cp), w_.data());
        const double beta = w_[n_ + m_ + cp + 1] - w_[n_ + cp + 1] * yr;
        axpy(n_, beta, s(cp), w_.data());
        cp = cp + 1 == m_ ? 0 : cp + 1;
    }
    std::copy(w_.begin() + 1, w_.begin() + 1 + static_cast<std::ptrdiff_t>(n_), s(point_) + 1);
    return true;
}

// Steps 7-9: the gradient, the decrease and the step tests.
int Lbfgs::convergenceTest(double fold) const
{
    if (norm(n_, g_) <= settings_.epsg) return kLbfgsGradient;
    if (fold - f_ <= settings_.epsf * std::max({std::fabs(fold), std::fabs(f_), 1.0})) return kLbfgsDecrease;
    double step = 0.0;
    for (std::size_t i = 1; i <= n_; ++i) step += (x_[i] - xold_[i]) * (x_[i] - xold_[i]);
    if (std::sqrt(step) <= settings_.epsx) return kLbfgsStep;
    return 0;
}

LbfgsOutcome Lbfgs::run()
{
    problem_.functionAndGradient(x_, f_, g_);
    // The first direction is -g (diag = 1), the first step 1 / ||g||.
    for (std::size_t i = 1; i <= n_; ++i) w_[ispt_ + i] = -g_[i] * diag_[i];
    const double gnorm = norm(n_, g_);
    if (gnorm == 0.0) return {kLbfgsGradient, 0};  // already stationary: 1 / ||g|| has no value
    const double stp1 = 1.0 / gnorm;
    double fold = f_;
    const MoreThuenteSettings lineSearch;
    for (;;) {
        ++iter_;
        if (iter_ > 1 && !twoLoopRecursion()) return {kLbfgsDegenerate, iter_};
        xold_ = x_;
        gold_ = g_;
        double stp = iter_ == 1 ? stp1 : 1.0;
        int nfev = 0;
        const std::span<const double> direction(s(point_), n_ + 1);
        const int lineInfo =
            mcsrch(n_, x_, f_, g_, direction, stp, lineSearch, nfev, wa_, problem_.functionAndGradient);
        if (lineInfo == 0) return {kLbfgsInvalid, iter_};
        // The new pair: s := stp * direction, y := g - gold.
        npt_ = point_ * n_;
        for (std::size_t i = 1; i <= n_; ++i) {
            w_[ispt_ + npt_ + i] *= stp;
            w_[iypt_ + npt_ + i] = g_[i] - gold_[i];
        }
        point_ = point_ + 1 == m_ ? 0 : point_ + 1;
        if (settings_.maxits > 0 && iter_ > settings_.maxits) return {kLbfgsIterationLimit, iter_};
        if (problem_.iterationHook && problem_.iterationHook()) return {kLbfgsAbandoned, iter_};
        if (const int info = convergenceTest(fold); info != 0) return {info, iter_};
        fold = f_;
    }
}

}  // namespace

LbfgsOutcome lbfgsMinimize(LbfgsProblem& problem, std::size_t n, std::size_t m, std::vector<double>& x,
                           const LbfgsSettings& settings)
{
    if (n < 1 || m < 1 || m > n || settings.epsg < 0.0 || settings.epsf < 0.0 || settings.epsx < 0.0 ||
        settings.maxits < 0)
        return {kLbfgsInvalid, 0};
    Lbfgs lbfgs(problem, n, m, x, settings);
    return lbfgs.run();
}

void fitFunctionAndGradient(FitObjective& objective, const std::vector<double>& x, double& f, std::vector<double>& g)
{
    const std::size_t n = objective.parameterCount();
    std::span<double> current = objective.current();
    std::copy(x.begin() + 1, x.begin() + 1 + static_cast<std::ptrdiff_t>(n), current.begin());
    objective.evaluate(VectorSelector::Current, f);
    for (std::size_t i = 1; i <= n; ++i) {
        const double h = x[i] != 0.0 ? kRelativeStep * x[i] : kZeroStep;
        current[i - 1] = x[i] + h;
        double fi = f;
        objective.evaluate(VectorSelector::Current, fi);
        current[i - 1] = x[i];
        g[i] = checkedResult(static_cast<double>((static_cast<long double>(fi) - f) / h));
    }
}

MinimiserResult runLbfgs(MinimiserRun& run, std::span<double> x)
{
    const std::size_t n = run.objective.parameterCount();
    std::vector<double> start(n + 1, 0.0);
    std::copy(x.begin(), x.end(), start.begin() + 1);
    LbfgsProblem problem;
    double lastValue = 0.0;  // FG works with the previous value while a formula error skips one
    problem.functionAndGradient = [&run, &lastValue](const std::vector<double>& point, double& f,
                                                     std::vector<double>& g) {
        f = lastValue;
        fitFunctionAndGradient(run.objective, point, f, g);
        lastValue = f;
    };
    problem.iterationHook = [&run] { return run.control.letEventsRun() || run.objective.formulaError(); };
    // One parameter leaves no room for P - 1 pairs; one pair still makes a working method.
    const std::size_t m = std::max<std::size_t>(n, 2) - 1;
    const LbfgsOutcome outcome = lbfgsMinimize(problem, n, m, start, LbfgsSettings{});
    std::copy(start.begin() + 1, start.end(), x.begin());
    requireFiniteResult(run.objective, x);
    return {outcome.info, outcome.iterations, std::string()};
}

}  // namespace quorv
