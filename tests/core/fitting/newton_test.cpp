#include "fitting/newton.h"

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

struct NewtonCase {
    const char* name;
    ScalarObjective::Function f;
    std::vector<double> lower, upper, start;
    std::vector<double> minimum;
    double tolerance;  // absolute, per coordinate
    int info;          // how phase 2 ended
};

void PrintTo(const NewtonCase& c, std::ostream* os) { *os << c.name; }

class NewtonMinimum : public ::testing::TestWithParam<NewtonCase> {};

TEST_P(NewtonMinimum, ReachesTheKnownMinimum)
{
    const NewtonCase& c = GetParam();
    ScalarObjective objective(c.f, c.lower, c.upper);
    std::copy(c.start.begin(), c.start.end(), objective.current().begin());
    FitControl control;
    UniformRandom random(3);
    std::vector<double> output(c.start.size());
    const NewtonOutcome outcome = minimiseNewton(objective, control, random, output);
    EXPECT_EQ(outcome.info, c.info);
    EXPECT_GT(outcome.sweeps, 0);
    for (std::size_t i = 0; i < output.size(); ++i) EXPECT_NEAR(output[i], c.minimum[i], c.tolerance) << i;
    EXPECT_TRUE(objective.insideLimits(output));
}

const NewtonCase kNewtonCases[] = {
    {"Bowl",
     testing::bowl,
     {-10, -10, -10},
     {10, 10, 10},
     {1.0, 1.0, 1.0},
     {2.0, 0.5, 3.0},
     2e-3,
     kNewtonStepConverged},
    {"Rosenbrock", testing::rosenbrock, {-10, -10}, {10, 10}, {0.8, 0.6}, {1.0, 1.0}, 5e-3, kNewtonStepConverged},
    // A linear objective falling towards the upper limits: the Hessian is rounding noise,
    // its inverse enormous, and every Newton step lands far outside the box. Each
    // coordinate is kept within [L, U] (clipped to the nearer limit, a limit hit), the
    // steps bounce between the limits until more than 4 P + 1 hits end the phase, and the
    // polish box around the point lies inside the limits.
    {"LinearClippedToTheLimits",
     [](std::span<const double> x) { return -x[0] - 2.0 * x[1]; },
     {1, 1},
     {3, 3},
     {2.0, 2.0},
     {3.0, 3.0},
     0.05,
     kNewtonLimitHits},
    // A wall just above the minimum at 1 makes the second differences overflow: the
    // arithmetic fault ends phase 2 and the polish finishes from the point reached.
    {"OverflowEndsPhaseTwo",
     [](std::span<const double> x) { return x[0] > 1.0 + 2e-5 ? 1e305 : (x[0] - 1) * (x[0] - 1); },
     {0.1},
     {10},
     {0.5},
     {1.0},
     1e-3,
     kNewtonArithmetic},
};
INSTANTIATE_TEST_SUITE_P(Table, NewtonMinimum, ::testing::ValuesIn(kNewtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Newton, RunnerReportsSweepsPlusSteps)
{
    ScalarObjective objective(testing::bowl, {-10, -10, -10}, {10, 10, 10});
    FitControl control;
    MinimiserSettings settings;
    settings.seed = 1;
    MinimiserRun run{objective, control, settings};
    std::vector<double> x{1.0, 1.0, 1.0};
    const MinimiserResult result = runNewton(run, x);
    EXPECT_EQ(result.iterationReport, "number of iterations = 9+2");
    EXPECT_EQ(result.iterations, 9);
}

TEST(Newton, StopInPhaseOneReturnsTheCurrentPointWithoutPolish)
{
    ScalarObjective objective(testing::bowl, {-10, -10, -10}, {10, 10, 10});
    std::fill(objective.current().begin(), objective.current().end(), 1.0);
    RecordingControl recording;
    recording.stopAtPoll = 20;
    FitControl control = recording.make();
    UniformRandom random(1);
    std::vector<double> output(3, 0.0);
    const NewtonOutcome outcome = minimiseNewton(objective, control, random, output);
    EXPECT_EQ(outcome.info, kNewtonAbandoned);
    EXPECT_EQ(outcome.steps, 0);
    EXPECT_TRUE(recording.messages.empty());
    EXPECT_LT(testing::bowl(output), testing::bowl(std::vector<double>{1.0, 1.0, 1.0}));
}

// A stop during the Newton steps returns the best point reached - never an empty result -
// and skips the polish.
TEST(Newton, StopInPhaseTwoReturnsTheBestPointReached)
{
    ScalarObjective objective(testing::rosenbrock, {-10, -10}, {10, 10});
    objective.current()[0] = 0.8;
    objective.current()[1] = 0.6;
    bool phaseTwo = false;
    int pollsInPhaseTwo = 0;
    std::vector<std::string> messages;
    FitControl control([&] { return phaseTwo && ++pollsInPhaseTwo >= 3; }, [&](int p) { phaseTwo = p == 80; },
                       [&](const std::string& m) { messages.push_back(m); });
    UniformRandom random(1);
    std::vector<double> output(2, 0.0);
    const NewtonOutcome outcome = minimiseNewton(objective, control, random, output);
    EXPECT_EQ(outcome.info, kNewtonAbandoned);
    EXPECT_GE(outcome.steps, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::isfinite(output[0]) && std::isfinite(output[1]));
    EXPECT_LT(testing::rosenbrock(output), testing::rosenbrock(std::vector<double>{0.8, 0.6}));
}

TEST(Newton, FormulaErrorEndsTheRun)
{
    ScalarObjective objective(testing::bowl, {-10, -10, -10}, {10, 10, 10});
    std::fill(objective.current().begin(), objective.current().end(), 1.0);
    objective.failAt = 25;
    FitControl control;
    UniformRandom random(1);
    std::vector<double> output(3);
    const NewtonOutcome outcome = minimiseNewton(objective, control, random, output);
    EXPECT_EQ(outcome.info, kNewtonAbandoned);
    EXPECT_EQ(outcome.steps, 0);
    // The sweep under way finishes (the flag is tested once per sweep): at most 13 calls
    // per parameter.
    EXPECT_LE(objective.callsAfterError, 13 * 3);
}

}  // namespace
}  // namespace quorv
