#include "fitting/newton.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "fitting/gauss_jordan.h"
#include "fitting/minimiser_support.h"
#include "fitting/simplex.h"
#include "support/error.h"

namespace quorv {
namespace {

constexpr double kRelativeStep = 1e-4;  // finite-difference step h = 1e-4 x
constexpr double kZeroStep = 1e-8;      // ... or 1e-8 at x = 0
constexpr double kStartLambda = 0.6;    // halved before the first try: 0.3, 0.15, ...
constexpr double kLambdaEnd = 1.5e-4;
constexpr double kZeroAfterSweep = 1e-11;  // what a sweep writes for a coordinate at 0
constexpr double kSweepConverged = 0.001;  // mean relative change that starts phase 2
constexpr int kMaxNewtonSteps = 101;
constexpr double kStepConverged = 1e-4;      // mean relative Newton step that ends phase 2
constexpr double kZeroAtUpperLimit = 1e-12;  // what a clip to an upper limit of 0 writes
constexpr double kZeroAtLowerLimit = 1e-13;  // ... and to a lower limit of 0
constexpr int kProgressPhase1 = 10;
constexpr int kProgressPhase2 = 80;

double differenceStep(double xi) { return xi != 0.0 ? kRelativeStep * xi : kZeroStep; }

// A non-zero stand-in for a coordinate clipped to a limit of 0, on the side of 0 that
// lies inside [lower, upper] when one does (a parameter fixed at 0 has none).
double nonZeroInside(double magnitude, double lower, double upper)
{
    if (magnitude >= lower && magnitude <= upper) return magnitude;
    if (-magnitude >= lower && -magnitude <= upper) return -magnitude;
    return magnitude;
}

class NewtonSearch {
public:
    NewtonSearch(FitObjective& objective, FitControl& control, UniformRandom& random, std::span<double> output)
        : objective_(objective),
          control_(control),
          random_(random),
          output_(output),
          p_(objective.parameterCount()),
          upper_(objective.upperLimits()),
          lower_(objective.lowerLimits()),
          sigma_(p_),
          g_(p_),
          hessian_(p_, std::vector<double>(p_)),
          delta_(p_),
          xOld_(p_)
    {}

    NewtonOutcome run();

private:
    std::span<double> x() { return objective_.current(); }
    double f();
    void copyToOutput(std::span<const double> point);

    // Phase 1.
    bool sweep();  // false when the stop flag ended it
    bool descendAlong(std::size_t i);
    double clipAndMeasureSweep();

    // Phase 2.
    int newtonPhase();
    void formDerivatives();
    void formStep();
    double takeStep(int& limitHits);
    double firstDerivative(std::size_t i);
    double secondDerivative(std::size_t i);
    double mixedDerivative(std::size_t i, std::size_t j);
    double valueWithStep(std::size_t i, double h);
    double valueWithSteps(std::size_t i, double hi, std::size_t j, double hj);
    void rememberBase(double value);
    void returnBestPoint();

    // Phase 3.
    void polish();

    FitObjective& objective_;
    FitControl& control_;
    UniformRandom& random_;
    std::span<double> output_;
    std::size_t p_;
    std::span<const double> upper_;
    std::span<const double> lower_;

    std::vector<double> sigma_;  // direction signs of phase 1
    std::vector<double> g_;      // gradient
    DAreal hessian_;
    std::vector<double> delta_;  // Newton step
    std::vector<double> xOld_;
    double value_ = 0.0;  // the last objective value (kept when a formula error skips one)

    // The best base point of the Newton steps, for a stop in phase 2.
    std::vector<double> bestPoint_;
    double bestValue_ = std::numeric_limits<double>::infinity();

    NewtonOutcome outcome_;
};

double NewtonSearch::f()
{
    objective_.evaluate(VectorSelector::Current, value_);
    return value_;
}

void NewtonSearch::copyToOutput(std::span<const double> point)
{
    std::copy(point.begin(), point.begin() + static_cast<std::ptrdiff_t>(p_), output_.begin());
}

// Phase 1, step 2.3: halving steps along sigma_i until one improves on f0 or lambda is
// spent. The last value tried stays, improving or not.
bool NewtonSearch::descendAlong(std::size_t i)
{
    std::span<double> point = x();
    const double s = point[i];
    const double h = differenceStep(s);
    const double f0 = f();
    point[i] = s + h;
    const double f1 = f();
    sigma_[i] = f0 > f1 ? 1.0 : (f0 < f1 ? -1.0 : 0.0);
    point[i] = s;
    double lambda = kStartLambda;
    double value = 0.0;
    do {
        if (control_.stopRequested()) return false;
        control_.letEventsRun();
        lambda /= 2.0;
        point[i] = s + std::fabs(s) * lambda * sigma_[i];
        value = f();
    } while (!(f0 > value) && !(lambda < kLambdaEnd));
    return true;
}

// Phase 1, steps 3 and 4: clip to the limits, replace 0 by 1e-11, and measure the mean
// relative change against the sweep's start (held in the trial vector). A start
// coordinate of 0 has no scale: its change counts in absolute terms.
double NewtonSearch::clipAndMeasureSweep()
{
    std::span<double> point = x();
    const std::span<const double> start = objective_.trial();
    double sum = 0.0;
    for (std::size_t i = 0; i < p_; ++i) {
        if (point[i] > upper_[i]) point[i] = upper_[i];
        if (point[i] < lower_[i]) point[i] = lower_[i];
        if (point[i] == 0.0) point[i] = kZeroAfterSweep;
    }
    for (std::size_t i = 0; i < p_; ++i) {
        const double change = std::fabs(point[i] - start[i]);
        sum += start[i] != 0.0 ? change / std::fabs(start[i]) : change;
    }
    return checkedResult(sum / static_cast<double>(p_));
}

bool NewtonSearch::sweep()
{
    const std::span<const double> point = x();
    std::copy(point.begin(), point.begin() + static_cast<std::ptrdiff_t>(p_), objective_.trial().begin());
    for (std::size_t i = 0; i < p_; ++i) {
        if (control_.letEventsRun()) return false;
        if (!descendAlong(i)) return false;
    }
    return true;
}

// f with x_i moved by h, x restored exactly afterwards.
double NewtonSearch::valueWithStep(std::size_t i, double h)
{
    std::span<double> point = x();
    const double s = point[i];
    point[i] = s + h;
    const double value = f();
    point[i] = s;
    return value;
}

// f with x_i moved by hi and x_j (j != i) by hj, x restored exactly afterwards.
double NewtonSearch::valueWithSteps(std::size_t i, double hi, std::size_t j, double hj)
{
    std::span<double> point = x();
    const double si = point[i];
    const double sj = point[j];
    point[i] = si + hi;
    point[j] = sj + hj;
    const double value = f();
    point[i] = si;
    point[j] = sj;
    return value;
}

void NewtonSearch::rememberBase(double value)
{
    if (value < bestValue_) {
        bestValue_ = value;
        const std::span<const double> point = x();
        bestPoint_.assign(point.begin(), point.begin() + static_cast<std::ptrdiff_t>(p_));
    }
}

double NewtonSearch::firstDerivative(std::size_t i)
{
    const double h = differenceStep(x()[i]);
    const long double f0 = f();
    const long double f1 = valueWithStep(i, h);
    return checkedResult(static_cast<double>((f1 - f0) / h));
}

double NewtonSearch::secondDerivative(std::size_t i)
{
    const double h = differenceStep(x()[i]);
    const double base = f();
    rememberBase(base);
    const long double f1 = valueWithStep(i, h);
    const long double f2 = valueWithStep(i, 2.0 * h);
    return checkedResult(static_cast<double>((base - 2.0L * f1 + f2) / (static_cast<long double>(h) * h)));
}

// Evaluated in the order f(x), f(x + hj ej), f(x + hi ei + hj ej), f(x + hi ei).
double NewtonSearch::mixedDerivative(std::size_t i, std::size_t j)
{
    const double hi = differenceStep(x()[i]);
    const double hj = differenceStep(x()[j]);
    const long double f0 = f();
    const long double fj = valueWithStep(j, hj);
    const long double fij = valueWithSteps(i, hi, j, hj);
    const long double fi = valueWithStep(i, hi);
    return checkedResult(static_cast<double>((fij - fi - fj + f0) / (static_cast<long double>(hj) * hi)));
}

// Phase 2, step 2: the Hessian row by row (each mixed derivative computed twice) and the
// gradient.
void NewtonSearch::formDerivatives()
{
    for (std::size_t j = 0; j < p_; ++j) {
        hessian_[j][j] = secondDerivative(j);
        for (std::size_t k = j + 1; k < p_; ++k) {
            hessian_[j][k] = mixedDerivative(j, k);
            hessian_[k][j] = mixedDerivative(j, k);
        }
        g_[j] = firstDerivative(j);
    }
}

// Phase 2, step 3: delta = H^-1 g.
void NewtonSearch::formStep()
{
    const DAreal inverse = gaussJordanInverse(p_, hessian_);
    for (std::size_t k = 0; k < p_; ++k) {
        long double sum = 0.0L;
        for (std::size_t l = 0; l < p_; ++l) sum += static_cast<long double>(g_[l]) * inverse[k][l];
        delta_[k] = checkedResult(static_cast<double>(sum));
    }
}

// Phase 2, step 5: x := x - delta, every coordinate kept within [L, U]; each clip counts
// as a limit hit. Returns the sum of the relative changes.
double NewtonSearch::takeStep(int& limitHits)
{
    std::span<double> point = x();
    double r = 0.0;
    for (std::size_t j = 0; j < p_; ++j) {
        xOld_[j] = point[j];
        point[j] = point[j] - delta_[j];
        if (point[j] > upper_[j]) {
            point[j] = upper_[j];
            ++limitHits;
            if (point[j] == 0.0) point[j] = nonZeroInside(kZeroAtUpperLimit, lower_[j], upper_[j]);
        } else if (point[j] < lower_[j]) {
            point[j] = lower_[j];
            ++limitHits;
            if (point[j] == 0.0) point[j] = nonZeroInside(kZeroAtLowerLimit, lower_[j], upper_[j]);
        }
        const double change = std::fabs(point[j] - xOld_[j]);
        r += xOld_[j] != 0.0 ? change / std::fabs(xOld_[j]) : change;
    }
    return r;
}

// A stop in phase 2 returns the best point reached: the best base point of the steps
// taken, or the current point when that is better still.
void NewtonSearch::returnBestPoint()
{
    const std::vector<double> point(x().begin(), x().begin() + static_cast<std::ptrdiff_t>(p_));
    const double current = f();
    copyToOutput(bestPoint_.empty() || current <= bestValue_ ? std::span<const double>(point)
                                                             : std::span<const double>(bestPoint_));
}

// Phase 2. Returns the info that ended it.
int NewtonSearch::newtonPhase()
{
    int limitHits = 0;
    for (;;) {
        if (objective_.formulaError()) return kNewtonAbandoned;
        if (control_.letEventsRun()) {
            returnBestPoint();
            return kNewtonAbandoned;
        }
        try {
            formDerivatives();
            formStep();
        } catch (const Error&) {
            return kNewtonArithmetic;  // a singular or overflowing Hessian: polish from here
        }
        const double r = takeStep(limitHits);
        if (limitHits > 4 * static_cast<int>(p_) + 1) return kNewtonLimitHits;
        ++outcome_.steps;
        if (r / static_cast<double>(p_) < kStepConverged) return kNewtonStepConverged;
        if (outcome_.steps >= kMaxNewtonSteps) return kNewtonStepLimit;
    }
}

void NewtonSearch::polish()
{
    const std::vector<double> start(x().begin(), x().begin() + static_cast<std::ptrdiff_t>(p_));
    polishWithSimplex(objective_, control_, random_, start, output_);
}

NewtonOutcome NewtonSearch::run()
{
    copyToOutput(x());
    control_.setProgress(kProgressPhase1);
    while (!objective_.formulaError()) {
        if (!sweep()) {
            copyToOutput(x());
            return outcome_;
        }
        const double m = clipAndMeasureSweep();
        ++outcome_.sweeps;
        if (m < kSweepConverged) {
            control_.setProgress(kProgressPhase2);
            control_.letEventsRun();
            if (objective_.formulaError()) return outcome_;
            outcome_.info = newtonPhase();
            if (outcome_.info == kNewtonAbandoned) return outcome_;
            polish();
            if (objective_.formulaError()) outcome_.info = kNewtonAbandoned;
            return outcome_;
        }
    }
    return outcome_;
}

}  // namespace

NewtonOutcome minimiseNewton(FitObjective& objective, FitControl& control, UniformRandom& random,
                             std::span<double> output)
{
    if (objective.parameterCount() == 0) return {kNewtonStepConverged, 0, 0};
    NewtonSearch search(objective, control, random, output);
    return search.run();
}

MinimiserResult runNewton(MinimiserRun& run, std::span<double> x)
{
    std::copy(x.begin(), x.end(), run.objective.current().begin());
    UniformRandom random(run.settings.seed);
    const NewtonOutcome outcome = minimiseNewton(run.objective, run.control, random, x);
    requireFiniteResult(run.objective, x);
    return {outcome.info, outcome.sweeps,
            "number of iterations = " + std::to_string(outcome.sweeps) + "+" + std::to_string(outcome.steps)};
}

}  // namespace quorv
