#include "fitting/simplex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "fitting/minimiser_support.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

constexpr double kStartAlpha = 1.3;        // first reflection coefficient of an iteration
constexpr double kSpreadTolerance = 1e-4;  // converged when the relative spread is below
constexpr double kPolishBox = 0.04;        // polish vertices within +-4 % of the start point
constexpr int kMaxPlusPoints = 100000;     // more vertices than this is not a setting
constexpr int kPolishPlusPoints = 3;
constexpr int kPolishMaxDivisions = 100;
constexpr int kPolishIterationLimit = 10000;

// a is worse than b: a larger value, and a value that is not a number is worse than any
// number, so that a vertex without a usable value is the first one to be replaced.
bool worse(double a, double b)
{
    if (std::isnan(a)) return !std::isnan(b);
    return a > b;
}

class ComplexSearch {
public:
    ComplexSearch(FitObjective& objective, FitControl& control, UniformRandom& random, const SimplexOptions& options,
                  std::span<double> centroid, std::span<const double> polishStart)
        : objective_(objective),
          control_(control),
          random_(random),
          options_(options),
          centroid_(centroid),
          polishStart_(polishStart.begin(), polishStart.end()),
          p_(objective.parameterCount()),
          upper_(objective.upperLimits()),
          lower_(objective.lowerLimits())
    {}

    SimplexOutcome run();

private:
    bool polishMode() const { return !polishStart_.empty(); }
    std::size_t vertexCount() const { return vertices_.size(); }

    void start();
    double drawCoordinate(std::size_t j);
    void evaluateVertex(std::size_t v);
    void evaluateAllVertices();
    void findWorst();
    void findWorstAndBest();
    void computeCentroid();
    void showProgress(int completed) const;
    bool iterate();  // true when the spread test found convergence
    bool attempt(double alpha);
    double spread() const;
    void shrink();

    FitObjective& objective_;
    FitControl& control_;
    UniformRandom& random_;
    const SimplexOptions& options_;
    std::span<double> centroid_;
    std::vector<double> polishStart_;  // a copy: the caller may pass its output array
    std::size_t p_;
    std::span<const double> upper_;
    std::span<const double> lower_;

    std::vector<std::vector<double>> vertices_;
    std::vector<double> values_;
    std::size_t worst_ = 0;
    std::size_t best_ = 0;
    double trialValue_ = 0.0;
};

// Start, steps 1-3: random vertices inside the limits (or the polish box), all evaluated.
void ComplexSearch::start()
{
    const long long m = static_cast<long long>(p_) + options_.plusPoints;
    if (options_.plusPoints > kMaxPlusPoints || m < 2) throw Error("Plus points error");
    random_.reseed();
    vertices_.assign(static_cast<std::size_t>(m), std::vector<double>(p_));
    values_.assign(static_cast<std::size_t>(m), 0.0);
    for (auto& vertex : vertices_)
        for (std::size_t j = 0; j < p_; ++j) vertex[j] = drawCoordinate(j);
    evaluateAllVertices();
    // Until the first centroid exists, the output is a point the run has reached.
    if (polishMode()) {
        std::copy(polishStart_.begin(), polishStart_.end(), centroid_.begin());
    } else {
        findWorstAndBest();
        std::copy(vertices_[best_].begin(), vertices_[best_].end(), centroid_.begin());
    }
}

double ComplexSearch::drawCoordinate(std::size_t j)
{
    const double r = random_.next();
    if (!polishMode()) return lower_[j] + (upper_[j] - lower_[j]) * r;
    // |s|: for a negative start s + 0.04 s is the lower end of the box, and cutting it
    // at the upper limit would let vertices fall below the lower one.
    const double s = polishStart_[j];
    double hi = s + kPolishBox * std::fabs(s);
    if (hi > upper_[j]) hi = upper_[j];
    double lo = s - kPolishBox * std::fabs(s);
    if (lo < lower_[j]) lo = lower_[j];
    return lo + (hi - lo) * r;
}

void ComplexSearch::evaluateVertex(std::size_t v) { evaluateCurrentAt(objective_, vertices_[v], values_[v]); }

void ComplexSearch::evaluateAllVertices()
{
    for (std::size_t v = 0; v < vertexCount(); ++v) evaluateVertex(v);
    findWorst();
}

// The first vertex with the largest value.
void ComplexSearch::findWorst()
{
    worst_ = 0;
    for (std::size_t v = 1; v < vertexCount(); ++v)
        if (worse(values_[v], values_[worst_])) worst_ = v;
}

// Step 5: largest and smallest value, scanning from vertex 0; the first vertex wins ties.
void ComplexSearch::findWorstAndBest()
{
    findWorst();
    best_ = 0;
    for (std::size_t v = 1; v < vertexCount(); ++v)
        if (worse(values_[best_], values_[v])) best_ = v;
}

// Step 6: the centroid of all vertices but the worst; it is also the run's output.
void ComplexSearch::computeCentroid()
{
    const double others = static_cast<double>(vertexCount() - 1);
    for (std::size_t j = 0; j < p_; ++j) {
        double sum = 0.0;
        for (const auto& vertex : vertices_) sum += vertex[j];
        centroid_[j] = (sum - vertices_[worst_][j]) / others;
    }
}

// Step 1: positions 10, 20, ..., 100 as the completed share of the limit passes them.
void ComplexSearch::showProgress(int completed) const
{
    const long long percent = roundHalfEven(100.0 * completed / options_.iterationLimit);
    if (percent >= 10 && percent <= 100 && percent % 10 == 0) control_.setProgress(static_cast<int>(percent));
}

// One reflection of the worst vertex through the centroid. A trial point outside the
// limits fails without being evaluated: its value could not make it succeed. A fixed
// parameter (equal limits) keeps its value: the reflection returns it exactly but for
// rounding, and a rounding difference failing most attempts would leave only tiny
// reflections, collapsing the simplex wherever it happens to be.
bool ComplexSearch::attempt(double alpha)
{
    std::span<double> t = objective_.trial();
    const std::vector<double>& worstVertex = vertices_[worst_];
    bool inside = true;
    for (std::size_t j = 0; j < p_; ++j) {
        t[j] = lower_[j] == upper_[j] ? lower_[j] : (alpha + 1.0) * centroid_[j] - alpha * worstVertex[j];
        if (!(t[j] <= upper_[j] && t[j] >= lower_[j])) inside = false;
    }
    if (!inside) return false;
    objective_.evaluate(VectorSelector::Trial, trialValue_);
    return !worse(trialValue_, values_[worst_]) && !std::isnan(trialValue_);
}

// The mean over the coordinates of the vertices' mean distance from the centroid,
// relative to the signed centroid coordinate. A centroid coordinate of exactly 0 (a
// parameter fixed at 0, say) has no scale: its spread counts in absolute terms.
double ComplexSearch::spread() const
{
    const double m = static_cast<double>(vertexCount());
    double total = 0.0;
    for (std::size_t j = 0; j < p_; ++j) {
        double distance = 0.0;
        for (const auto& vertex : vertices_) distance += std::fabs(vertex[j] - centroid_[j]);
        total += centroid_[j] != 0.0 ? distance / (m * centroid_[j]) : distance / m;
    }
    return total / static_cast<double>(p_);
}

// Every vertex halfway towards the best one, then all evaluated again.
void ComplexSearch::shrink()
{
    const std::vector<double> best = vertices_[best_];
    for (auto& vertex : vertices_)
        for (std::size_t j = 0; j < p_; ++j) vertex[j] = (vertex[j] - best[j]) / 2.0 + best[j];
    evaluateAllVertices();
}

// Step 7: attempts with a halving coefficient; attempt D + 1 always ends in the spread
// test, whatever its own outcome.
bool ComplexSearch::iterate()
{
    double alpha = kStartAlpha;
    for (int attempts = 1;; ++attempts) {
        const bool succeeded = attempt(alpha);
        if (!succeeded) alpha /= 2.0;
        if (attempts > options_.maxDivisions) {
            if (spread() < kSpreadTolerance) return true;
            shrink();
            return false;
        }
        if (succeeded) {
            const std::span<const double> t = objective_.trial();
            std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(p_), vertices_[worst_].begin());
            return false;
        }
    }
}

SimplexOutcome ComplexSearch::run()
{
    start();
    const int limit = options_.iterationLimit;
    for (int completed = 0; completed < limit; ++completed) {
        if (!polishMode()) showProgress(completed);
        if (objective_.formulaError()) return {kSimplexAbandoned, completed};
        if (control_.letEventsRun()) {
            control_.letEventsRun();
            control_.showMessage(kFittingStoppedMessage);
            return {kSimplexAbandoned, completed};
        }
        // The vertex replaced last iteration gets its value here, one iteration later.
        evaluateVertex(worst_);
        if (objective_.formulaError()) return {kSimplexAbandoned, completed};
        findWorstAndBest();
        computeCentroid();
        if (iterate()) return {kSimplexConverged, completed};
    }
    return {kSimplexIterationLimit, std::max(limit, 0)};
}

}  // namespace

SimplexOutcome minimiseSimplex(FitObjective& objective, FitControl& control, UniformRandom& random,
                               const SimplexOptions& options, std::span<double> centroid,
                               std::span<const double> polishStart)
{
    if (objective.parameterCount() == 0) return {kSimplexConverged, 0};
    ComplexSearch search(objective, control, random, options, centroid, polishStart);
    return search.run();
}

SimplexOutcome polishWithSimplex(FitObjective& objective, FitControl& control, UniformRandom& random,
                                 std::span<const double> start, std::span<double> output)
{
    const SimplexOptions options{kPolishPlusPoints, kPolishMaxDivisions, kPolishIterationLimit};
    return minimiseSimplex(objective, control, random, options, output, start);
}

MinimiserResult runSimplex(MinimiserRun& run, std::span<double> x)
{
    UniformRandom random(run.settings.seed);
    const SimplexOptions options{run.settings.plusPoints, run.settings.maxDivisions, run.settings.iterationLimit};
    const SimplexOutcome outcome = minimiseSimplex(run.objective, run.control, random, options, x);
    requireFiniteResult(run.objective, x);
    return {outcome.info, outcome.iterations, iterationLine(outcome.iterations)};
}

}  // namespace quorv
