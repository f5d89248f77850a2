#include "fitting/powell.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "fitting/minimiser_support.h"
#include "fitting/simplex.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

constexpr double kFirstProbe = 0.1;  // first probes at +-0.1 of the direction
constexpr double kExpansion = 1.3;   // extrapolation factor, halved on failure
constexpr double kExtrapolationEnd = 0.005;
constexpr double kBracketEnd = 0.001;
constexpr double kZeroLimitValue = 1e-12;  // what a clip to a limit of 0 writes instead
constexpr double kMovementTest = 0.005;    // mean relative movement of an iteration
constexpr double kReductionTest = 5e-5;    // relative reduction of an iteration

// The objective on the trial vector at x + t * direction.
double valueAlong(FitObjective& objective, std::span<const double> direction, double t, double previous)
{
    const std::span<const double> x = objective.current();
    std::span<double> trial = objective.trial();
    for (std::size_t j = 0; j < direction.size(); ++j) trial[j] = x[j] + t * direction[j];
    double value = previous;
    objective.evaluate(VectorSelector::Trial, value);
    return value;
}

// Progress 10, 20, 30, 60 and 90 when 100 k / limit rounds to 1, 2, 3, 30 and 90.
void showProgress(const FitControl& control, int k, int limit)
{
    switch (roundHalfEven(100.0 * k / limit)) {
    case 1:
        control.setProgress(10);
        break;
    case 2:
        control.setProgress(20);
        break;
    case 3:
        control.setProgress(30);
        break;
    case 30:
        control.setProgress(60);
        break;
    case 90:
        control.setProgress(90);
        break;
    default:
        break;
    }
}

class DirectionSet {
public:
    DirectionSet(FitObjective& objective, FitControl& control, UniformRandom& random, int limit,
                 std::span<double> output)
        : objective_(objective),
          control_(control),
          random_(random),
          limit_(limit),
          output_(output),
          p_(objective.parameterCount()),
          directions_(p_, std::vector<double>(p_)),
          x0_(p_)
    {}

    PowellOutcome run();

private:
    std::span<double> x() { return objective_.current(); }
    double valueAtX();
    void iterate();
    double relativeMovement();
    void clipToLimits();
    void copyXToOutput();
    void polish();

    FitObjective& objective_;
    FitControl& control_;
    UniformRandom& random_;
    int limit_;
    std::span<double> output_;
    std::size_t p_;
    std::vector<std::vector<double>> directions_;  // D, one direction per row
    std::vector<double> x0_;                       // the point at the start of the iteration
    double value_ = 0.0;
};

double DirectionSet::valueAtX()
{
    objective_.evaluate(VectorSelector::Current, value_);
    return value_;
}

void DirectionSet::copyXToOutput()
{
    const std::span<const double> point = x();
    std::copy(point.begin(), point.begin() + static_cast<std::ptrdiff_t>(p_), output_.begin());
}

// Step 7's movement: the sum of the coordinates' relative changes. A coordinate that
// began the iteration at 0 has no scale; its change counts in absolute terms (it is 0
// unless an evaluation guard moved it, since no direction has a component there).
double DirectionSet::relativeMovement()
{
    const std::span<const double> point = x();
    double s = 0.0;
    for (std::size_t j = 0; j < p_; ++j) {
        const double change = std::fabs(point[j] - x0_[j]);
        s += x0_[j] != 0.0 ? change / std::fabs(x0_[j]) : change;
    }
    return s;
}

// Step 8's clip, applied after the last line search only. A limit of 0 writes 1e-12.
void DirectionSet::clipToLimits()
{
    const std::span<const double> upper = objective_.upperLimits();
    const std::span<const double> lower = objective_.lowerLimits();
    std::span<double> point = x();
    for (std::size_t j = 0; j < p_; ++j) {
        if (point[j] > upper[j]) point[j] = upper[j] == 0.0 ? kZeroLimitValue : upper[j];
        if (point[j] < lower[j]) point[j] = lower[j] == 0.0 ? kZeroLimitValue : lower[j];
    }
}

// Steps 4-10 of one iteration.
void DirectionSet::iterate()
{
    std::span<double> point = x();
    std::copy(point.begin(), point.begin() + static_cast<std::ptrdiff_t>(p_), x0_.begin());
    for (std::size_t r = 0; r < p_; ++r)
        for (std::size_t j = 0; j < p_; ++j) directions_[r][j] = r == j ? point[j] : 0.0;
    const double f0 = valueAtX();
    for (std::size_t r = 0; r < p_; ++r) {
        const double t = powellLineSearch(objective_, directions_[r]);
        for (std::size_t j = 0; j < p_; ++j) point[j] += t * directions_[r][j];
    }
    std::rotate(directions_.begin(), directions_.begin() + 1, directions_.end());
    for (std::size_t j = 0; j < p_; ++j) directions_[p_ - 1][j] = point[j] - x0_[j];
    const double s = relativeMovement();
    const double t = powellLineSearch(objective_, directions_[p_ - 1]);
    for (std::size_t j = 0; j < p_; ++j) point[j] += t * directions_[p_ - 1][j];
    clipToLimits();
    const double f = valueAtX();
    const bool reduced = f0 != 0.0 ? std::fabs(f0 - f) / f0 < kReductionTest : f == f0;
    if (s / static_cast<double>(p_) < kMovementTest || reduced) copyXToOutput();
}

void DirectionSet::polish()
{
    const std::vector<double> start(x().begin(), x().begin() + static_cast<std::ptrdiff_t>(p_));
    std::vector<double> polished(p_);
    polishWithSimplex(objective_, control_, random_, start, polished);
    std::copy(polished.begin(), polished.end(), output_.begin());
    control_.setProgress(100);
}

PowellOutcome DirectionSet::run()
{
    copyXToOutput();
    int counter = 0;
    for (int k = 1; k <= limit_; ++k) {
        if (objective_.formulaError()) return {kPowellAbandoned, counter};
        counter = k;
        showProgress(control_, k, limit_);
        if (control_.letEventsRun()) {
            control_.letEventsRun();
            copyXToOutput();
            return {kPowellAbandoned, counter};
        }
        iterate();
    }
    if (objective_.formulaError()) return {kPowellAbandoned, counter};
    polish();
    return {kPowellCompleted, counter};
}

}  // namespace

double powellLineSearch(FitObjective& objective, std::span<const double> direction)
{
    if (objective.formulaError()) return 0.0;
    const double f1 = valueAlong(objective, direction, kFirstProbe, 0.0);
    const double f2 = valueAlong(objective, direction, -kFirstProbe, f1);
    // b: the worse point, c: the better one; ties favour +0.1.
    double b = -kFirstProbe, fb = f2, c = kFirstProbe, fc = f1;
    if (f1 > f2) {
        b = kFirstProbe, fb = f1, c = -kFirstProbe, fc = f2;
    }
    for (;;) {
        double mu = kExpansion;
        double d = 0.0, fd = fc;
        for (;;) {
            d = c + (c - b) * mu;
            // A step that left the doubles cannot be evaluated; the better point stands.
            if (!std::isfinite(d)) return c;
            fd = valueAlong(objective, direction, d, fd);
            if (fb > fd) break;
            mu /= 2.0;
            if (!(std::fabs(d - c) >= kExtrapolationEnd)) break;
        }
        if (std::fabs(d - c) < kExtrapolationEnd) return (d + c) / 2.0;
        if (fc >= fd) {
            b = c, fb = fc, c = d, fc = fd;
        } else {
            b = d, fb = fd;
        }
        if (std::fabs(b - c) < kBracketEnd) return (b + c) / 2.0;
    }
}

PowellOutcome minimisePowell(FitObjective& objective, FitControl& control, UniformRandom& random, int iterationLimit,
                             std::span<double> output)
{
    if (objective.parameterCount() == 0) return {kPowellCompleted, 0};
    DirectionSet search(objective, control, random, iterationLimit, output);
    return search.run();
}

MinimiserResult runPowell(MinimiserRun& run, std::span<double> x)
{
    std::copy(x.begin(), x.end(), run.objective.current().begin());
    UniformRandom random(run.settings.seed);
    const PowellOutcome outcome = minimisePowell(run.objective, run.control, random, run.settings.iterationLimit, x);
    requireFiniteResult(run.objective, x);
    return {outcome.info, outcome.iterations, iterationLine(outcome.iterations)};
}

}  // namespace quorv
