/*
 * Drives minimisePowell on small analytic objectives held by a ScalarObjective, which supplies the
 * limits and the starting point through current(), together with a FitControl, a seeded
 * UniformRandom and an iteration budget. The table cases check that a full budget completes and
 * lands on a known minimum, including one held at a limit. The remaining tests pin the line search
 * on its own, the progress positions, clipping to an upper limit of zero, a parameter stuck at
 * zero, abandonment by stop or formula error, and the runPowell wrapper that reads the start from
 * x and writes the result back.
 */
#include "fitting/powell.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scalar_objective.h"

namespace quorv {
namespace {

using testing::RecordingControl;
using testing::ScalarObjective;

// One table row: the objective, its box limits, the starting point and the expected minimum, all
// with one entry per parameter.
struct PowellCase {
    const char* name;
    ScalarObjective::Function f;
    std::vector<double> lower, upper, start;
    std::vector<double> minimum;
    double tolerance;  // absolute, per coordinate
};

void PrintTo(const PowellCase& c, std::ostream* os) { *os << c.name; }

class PowellMinimum : public ::testing::TestWithParam<PowellCase> {};

// The start reaches the minimiser only through objective.current(), so it is copied there first;
// output receives the result.
TEST_P(PowellMinimum, ReachesTheKnownMinimum)
{
    const PowellCase& c = GetParam();
    ScalarObjective objective(c.f, c.lower, c.upper);
    std::copy(c.start.begin(), c.start.end(), objective.current().begin());
    FitControl control;
    UniformRandom random(3);
    std::vector<double> output(c.start.size());
    // A budget of 300 iterations is spent in full: the run reports exactly 300 and a completed
    // outcome rather than ending early.
    const PowellOutcome outcome = minimisePowell(objective, control, random, 300, output);
    EXPECT_EQ(outcome.info, kPowellCompleted);
    EXPECT_EQ(outcome.iterations, 300);
    for (std::size_t i = 0; i < output.size(); ++i) EXPECT_NEAR(output[i], c.minimum[i], c.tolerance) << i;
}

// Rosenbrock's curved valley gets a looser tolerance (2e-3) than the bowl (1e-3).
const PowellCase kPowellCases[] = {
    {"Bowl", testing::bowl, {-10, -10, -10}, {10, 10, 10}, {1.0, 1.0, 1.0}, {2.0, 0.5, 3.0}, 1e-3},
    {"Rosenbrock", testing::rosenbrock, {-10, -10}, {10, 10}, {0.5, 2.0}, {1.0, 1.0}, 2e-3},
    // The unconstrained minimum (5, 0.5) lies beyond the upper limit 4 of the first parameter.
    {"ClippedToTheLimit",
     [](std::span<const double> x) { return (x[0] - 5) * (x[0] - 5) + (x[1] - 0.5) * (x[1] - 0.5); },
     {0.1, 0.1},
     {4.0, 2.0},
     {1.0, 1.0},
     {4.0, 0.5},
     1e-3},
};
INSTANTIATE_TEST_SUITE_P(Table, PowellMinimum, ::testing::ValuesIn(kPowellCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Powell, LineSearchBracketsTheMinimumAlongTheDirection)
{
    // For f = (x - 3)^2 from x = 1 along direction +1, the minimum lies 2 steps away (1 + 2 * 1 =
    // 3), so the returned value is a step length along the direction, not a point.
    ScalarObjective objective([](std::span<const double> x) { return (x[0] - 3.0) * (x[0] - 3.0); }, {-100}, {100});
    objective.current()[0] = 1.0;
    const std::vector<double> direction{1.0};
    // A coarse search: it ends once the extrapolation steps fall below 0.005.
    EXPECT_NEAR(powellLineSearch(objective, direction), 2.0, 0.05);
    // Exact equality: the search only probes, and current() still holds 1.0 afterwards.
    EXPECT_EQ(objective.current()[0], 1.0);  // x itself does not move
}

TEST(Powell, ProgressShowsItsFixedPositions)
{
    ScalarObjective objective(testing::bowl, {-10, -10, -10}, {10, 10, 10});
    std::fill(objective.current().begin(), objective.current().end(), 1.0);
    RecordingControl recording;
    FitControl control = recording.make();
    UniformRandom random(1);
    std::vector<double> output(3);
    minimisePowell(objective, control, random, 300, output);
    // The progress values the run reports must be these six positions in this order.
    EXPECT_EQ(recording.distinctProgress(), (std::vector<int>{10, 20, 30, 60, 90, 100}));
}

// A parameter pushed above an upper limit of 0 is written as 1e-12, not 0. The polish box
// around 1e-12 is cut to the upper limit 0 above, so the result lies in [0, 1e-12].
TEST(Powell, ClipToAnUpperLimitOfZeroWritesOneEMinusTwelve)
{
    // The free minimum at 5 lies above the upper limit 0, so starting from -1 every step is pushed
    // against that limit; a budget of 5 iterations is enough.
    ScalarObjective objective([](std::span<const double> x) { return (x[0] - 5.0) * (x[0] - 5.0); }, {-10}, {0});
    objective.current()[0] = -1.0;
    FitControl control;
    UniformRandom random(1);
    std::vector<double> output(1);
    minimisePowell(objective, control, random, 5, output);
    EXPECT_GE(output[0], 0.0);
    EXPECT_LE(output[0], 1e-12);
}

// A parameter that starts at 0 cannot move in any line search (its direction entries are
// 0); its relative movement counts as none instead of 0/0, and the fit goes on.
TEST(Powell, ParameterAtZeroStaysAndTheRunCompletes)
{
    // The minimum is at (2, 1), but the second coordinate starts at 0.
    const auto f = [](std::span<const double> x) { return (x[0] - 2) * (x[0] - 2) + (x[1] - 1) * (x[1] - 1); };
    ScalarObjective objective(f, {-10, -10}, {10, 10});
    objective.current()[0] = 1.0;
    objective.current()[1] = 0.0;
    FitControl control;
    UniformRandom random(1);
    std::vector<double> output(2);
    const PowellOutcome outcome = minimisePowell(objective, control, random, 20, output);
    EXPECT_EQ(outcome.info, kPowellCompleted);
    EXPECT_NEAR(output[0], 2.0, 1e-3);
    // Exact equality: the second coordinate never leaves 0, although its own minimum is 1.
    EXPECT_EQ(output[1], 0.0);
}

TEST(Powell, StopReturnsThePointOfTheLastIterationWithoutPolish)
{
    ScalarObjective objective(testing::bowl, {-10, -10, -10}, {10, 10, 10});
    std::fill(objective.current().begin(), objective.current().end(), 1.0);
    RecordingControl recording;
    // The stop is raised at the third poll, and the run reports exactly 3 iterations.
    recording.stopAtPoll = 3;
    FitControl control = recording.make();
    UniformRandom random(1);
    std::vector<double> output(3);
    const PowellOutcome outcome = minimisePowell(objective, control, random, 300, output);
    EXPECT_EQ(outcome.info, kPowellAbandoned);
    EXPECT_EQ(outcome.iterations, 3);
    EXPECT_TRUE(recording.messages.empty());
    const std::span<const double> x = objective.current();
    // The output is the objective's current point, bit for bit, so nothing has moved it after the
    // stop.
    EXPECT_EQ(output, std::vector<double>(x.begin(), x.end()));
    EXPECT_LT(testing::bowl(output), testing::bowl(std::vector<double>{1.0, 1.0, 1.0}));
}

TEST(Powell, FormulaErrorEndsTheRun)
{
    ScalarObjective objective(testing::bowl, {-10, -10, -10}, {10, 10, 10});
    std::fill(objective.current().begin(), objective.current().end(), 1.0);
    // With failAt set to 30, the run must be abandoned within at most two iterations.
    objective.failAt = 30;
    FitControl control;
    UniformRandom random(1);
    std::vector<double> output(3);
    const PowellOutcome outcome = minimisePowell(objective, control, random, 300, output);
    EXPECT_EQ(outcome.info, kPowellAbandoned);
    EXPECT_LE(outcome.iterations, 2);
}

TEST(Powell, RunnerStartsFromTheInitialValuesAndReportsTheCount)
{
    ScalarObjective objective(testing::rosenbrock, {-10, -10}, {10, 10});
    FitControl control;
    MinimiserSettings settings;
    // The limit of 40 shows up verbatim in the report; x is both the start (0.5, 2.0) and the
    // place where the result lands.
    settings.iterationLimit = 40;
    settings.seed = 5;
    MinimiserRun run{objective, control, settings};
    std::vector<double> x{0.5, 2.0};
    const MinimiserResult result = runPowell(run, x);
    EXPECT_EQ(result.iterationReport, "number of iterations = 40");
    EXPECT_LT(testing::rosenbrock(x), 1e-3);
}

}  // namespace
}  // namespace quorv
