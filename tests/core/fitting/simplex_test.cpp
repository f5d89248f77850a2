#include "fitting/simplex.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fitting/minimiser_support.h"
#include "scalar_objective.h"
#include "support/error.h"

namespace quorv {
namespace {

using testing::RecordingControl;
using testing::ScalarObjective;

struct MinimumCase {
    const char* name;
    ScalarObjective::Function f;
    std::vector<double> lower, upper;
    std::vector<double> minimum;
    double tolerance;  // absolute, per coordinate
};

void PrintTo(const MinimumCase& c, std::ostream* os) { *os << c.name; }

class SimplexMinimum : public ::testing::TestWithParam<MinimumCase> {};

TEST_P(SimplexMinimum, ConvergesToTheKnownMinimum)
{
    const MinimumCase& c = GetParam();
    ScalarObjective objective(c.f, c.lower, c.upper);
    FitControl control;
    UniformRandom random(7);
    std::vector<double> centroid(c.minimum.size());
    // The spread test runs only after D failed attempts, which a smooth function rarely
    // gives: most runs use the whole iteration limit.
    const SimplexOutcome outcome = minimiseSimplex(objective, control, random, SimplexOptions{}, centroid);
    EXPECT_NE(outcome.info, kSimplexAbandoned);
    for (std::size_t i = 0; i < centroid.size(); ++i) EXPECT_NEAR(centroid[i], c.minimum[i], c.tolerance) << i;
}

const MinimumCase kMinimumCases[] = {
    {"Bowl", testing::bowl, {0.5, 0.1, 1.0}, {5.0, 2.0, 6.0}, {2.0, 0.5, 3.0}, 2e-3},
    {"Rosenbrock", testing::rosenbrock, {0.2, 0.2}, {3.0, 3.0}, {1.0, 1.0}, 5e-3},
    // The minimum of (x - 5)^2 lies beyond the upper limit 4: the search ends at the limit.
    {"MinimumBeyondLimit",
     [](std::span<const double> x) { return (x[0] - 5.0) * (x[0] - 5.0) + x[1] * x[1]; },
     {1.0, 0.5},
     {4.0, 2.0},
     {4.0, 0.5},
     2e-3},
};
INSTANTIATE_TEST_SUITE_P(Table, SimplexMinimum, ::testing::ValuesIn(kMinimumCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simplex, EveryVertexAndTrialLiesWithinTheLimits)
{
    // The second parameter is fixed (equal limits): every vertex and trial gets exactly its
    // value, and rounding in the reflection does not stall the search.
    ScalarObjective objective(testing::rosenbrock, {1.0, 2.0}, {3.0, 2.0});
    objective.record = true;
    FitControl control;
    UniformRandom random(3);
    std::vector<double> centroid(2);
    minimiseSimplex(objective, control, random, SimplexOptions{}, centroid);
    ASSERT_FALSE(objective.evaluated.empty());
    for (const auto& x : objective.evaluated) {
        EXPECT_TRUE(x[0] >= 1.0 && x[0] < 3.0) << x[0];
        EXPECT_EQ(x[1], 2.0);
    }
    EXPECT_EQ(centroid[1], 2.0);
    EXPECT_NEAR(centroid[0], 1.41370, 1e-4);  // where 400 x (2 - x^2) = 2 (x - 1)
}

TEST(Simplex, IgnoresTheInitialValuesAndRepeatsWithTheSameSeed)
{
    std::vector<double> first(3), second(3);
    for (double start : {0.0, 123.0}) {
        ScalarObjective objective(testing::bowl, {0.5, 0.1, 1.0}, {5.0, 2.0, 6.0});
        std::fill(objective.current().begin(), objective.current().end(), start);
        FitControl control;
        UniformRandom random(11);
        minimiseSimplex(objective, control, random, SimplexOptions{}, start == 0.0 ? first : second);
    }
    EXPECT_EQ(first, second);
}

// A parameter fixed at 0 makes a centroid coordinate of exactly 0: its spread counts in
// absolute terms, so the test still finds convergence instead of dividing by zero. D = 0
// runs the spread test (and, short of convergence, a shrink) in every iteration.
TEST(Simplex, SpreadTestConvergesWithACentroidCoordinateOfZero)
{
    ScalarObjective objective(testing::bowl, {0.5, 0.0, 1.0}, {5.0, 0.0, 6.0});
    FitControl control;
    UniformRandom random(5);
    std::vector<double> centroid(3);
    const SimplexOutcome outcome = minimiseSimplex(objective, control, random, SimplexOptions{3, 0, 10000}, centroid);
    EXPECT_EQ(outcome.info, kSimplexConverged);
    EXPECT_LT(outcome.iterations, 100);
    EXPECT_EQ(centroid[1], 0.0);
    EXPECT_TRUE(std::isfinite(centroid[0]) && std::isfinite(centroid[2]));
}

TEST(Simplex, ProgressPassesEveryTenthOfTheIterationLimit)
{
    // A linear function never meets the spread test with this many allowed failures.
    ScalarObjective objective([](std::span<const double> x) { return x[0] + x[1]; }, {1.0, 1.0}, {3.0, 3.0});
    RecordingControl recording;
    FitControl control = recording.make();
    UniformRandom random(1);
    std::vector<double> centroid(2);
    const SimplexOutcome outcome =
        minimiseSimplex(objective, control, random, SimplexOptions{3, 1000000, 200}, centroid);
    EXPECT_EQ(outcome.info, kSimplexIterationLimit);
    EXPECT_EQ(outcome.iterations, 200);
    EXPECT_EQ(recording.distinctProgress(), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(Simplex, StopShowsTheMessageAndReturnsTheLastCentroid)
{
    ScalarObjective objective(testing::rosenbrock, {0.2, 0.2}, {3.0, 3.0});
    RecordingControl recording;
    recording.stopAtPoll = 6;
    FitControl control = recording.make();
    UniformRandom random(2);
    std::vector<double> centroid(2);
    const SimplexOutcome outcome = minimiseSimplex(objective, control, random, SimplexOptions{}, centroid);
    EXPECT_EQ(outcome.info, kSimplexAbandoned);
    EXPECT_EQ(outcome.iterations, 5);
    EXPECT_EQ(recording.messages, std::vector<std::string>{kFittingStoppedMessage});
    EXPECT_TRUE(objective.insideLimits(centroid));
}

// Stopped before any centroid exists, the run still returns a point it reached: the best
// start vertex, or in polish mode the start point.
TEST(Simplex, StopBeforeTheFirstCentroidReturnsAPointReached)
{
    ScalarObjective objective(testing::bowl, {1.0, 1.0, 1.0}, {3.0, 3.0, 3.0});
    objective.record = true;
    RecordingControl recording;
    recording.stopAtPoll = 1;
    FitControl control = recording.make();
    UniformRandom random(4);
    std::vector<double> centroid(3, 0.0);
    minimiseSimplex(objective, control, random, SimplexOptions{}, centroid);
    double best = INFINITY;
    for (const auto& x : objective.evaluated) best = std::min(best, testing::bowl(x));
    EXPECT_EQ(testing::bowl(centroid), best);

    const std::vector<double> start{2.0, 2.0, 2.0};
    std::vector<double> polished(3, 0.0);
    polishWithSimplex(objective, control, random, start, polished);
    EXPECT_EQ(polished, start);
}

TEST(Simplex, PolishDrawsWithinFourPercentOfTheStartCutToTheLimits)
{
    ScalarObjective objective(testing::bowl, {0.0, 0.0, 0.0}, {10.0, 10.0, 3.05});
    objective.record = true;
    RecordingControl recording;
    FitControl control = recording.make();
    UniformRandom random(9);
    const std::vector<double> start{2.5, 0.4, 3.0};
    std::vector<double> output(3);
    polishWithSimplex(objective, control, random, start, output);
    for (std::size_t v = 0; v < 6; ++v) {  // the m = P + 3 start vertices
        const auto& x = objective.evaluated[v];
        EXPECT_TRUE(x[0] >= 2.4 && x[0] <= 2.6) << x[0];
        EXPECT_TRUE(x[1] >= 0.384 && x[1] <= 0.416) << x[1];
        EXPECT_TRUE(x[2] >= 2.88 && x[2] <= 3.05) << x[2];
    }
    EXPECT_TRUE(recording.progress.empty());
}

// A negative start point has s + 0.04 s below s - 0.04 s: the box is still the 4 % around
// it, cut to the limits, so no vertex of the polish leaves them.
TEST(Simplex, PolishBoxAroundANegativeStartStaysWithinTheLimits)
{
    ScalarObjective objective([](std::span<const double> x) { return (x[0] + 2) * (x[0] + 2) + x[1] * x[1]; },
                              {-1.001, -10.0}, {0.0, -0.999});
    objective.record = true;
    FitControl control;
    UniformRandom random(9);
    const std::vector<double> start{-1.0, -1.0};
    std::vector<double> output(2);
    polishWithSimplex(objective, control, random, start, output);
    for (std::size_t v = 0; v < 5; ++v) {  // the m = P + 3 start vertices
        const auto& x = objective.evaluated[v];
        EXPECT_TRUE(x[0] >= -1.001 && x[0] <= -0.96) << x[0];
        EXPECT_TRUE(x[1] >= -1.04 && x[1] <= -0.999) << x[1];
    }
    EXPECT_TRUE(objective.insideLimits(output));
}

TEST(Simplex, FormulaErrorEndsTheRunAtOnce)
{
    ScalarObjective objective(testing::rosenbrock, {0.2, 0.2}, {3.0, 3.0});
    objective.failAt = 40;
    FitControl control;
    UniformRandom random(1);
    std::vector<double> centroid(2);
    const SimplexOutcome outcome = minimiseSimplex(objective, control, random, SimplexOptions{}, centroid);
    EXPECT_EQ(outcome.info, kSimplexAbandoned);
    EXPECT_LT(outcome.iterations, 40);
    EXPECT_LE(objective.evaluations, 41 + 5);  // at most the attempts of the iteration under way
}

TEST(Simplex, RejectsPlusPointsThatLeaveTooFewVertices)
{
    ScalarObjective objective(testing::rosenbrock, {0.2, 0.2}, {3.0, 3.0});
    FitControl control;
    UniformRandom random(1);
    std::vector<double> centroid(2);
    EXPECT_THROW(minimiseSimplex(objective, control, random, SimplexOptions{-1, 100, 100}, centroid), Error);
}

TEST(Simplex, RunnerReportsTheIterationLine)
{
    ScalarObjective objective(testing::rosenbrock, {0.2, 0.2}, {3.0, 3.0});
    FitControl control;
    MinimiserSettings settings;
    settings.seed = 21;
    MinimiserRun run{objective, control, settings};
    std::vector<double> x{5.0, 5.0};
    const MinimiserResult result = runSimplex(run, x);
    EXPECT_EQ(result.iterationReport, "number of iterations = 10000");
    EXPECT_EQ(result.iterations, 10000);
    EXPECT_NEAR(x[0], 1.0, 5e-3);
}

}  // namespace
}  // namespace quorv
