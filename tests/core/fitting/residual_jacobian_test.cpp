#include "fitting/residual_jacobian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fitting/levenberg_marquardt_rounds.h"
#include "test_objectives.h"

namespace quorv {
namespace {

using testing::FunctionObjective;

// Quadratic terms with an analytic Jacobian.
void quadratic(std::span<const double> x, std::span<double> out)
{
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double c = static_cast<double>(j + 1);
        out[j] = c * x[0] * x[0] + x[1] - c * x[0] * x[1];
    }
}

// One evaluation per parameter (f(x) is the minimiser's own vector), each quotient
// accurate to about the square root of the machine precision.
TEST(ResidualJacobian, ForwardQuotientCostsOneEvaluationPerParameter)
{
    FunctionObjective objective(2, 3, quadratic);
    FitControl control;
    int iterations = 0;
    ResidualJacobian problem(objective, control, iterations);
    const std::vector<double> x = {1.7, -0.6};
    std::vector<double> fvec(3);
    quadratic(x, fvec);
    ColumnMatrix fjac(3, 2);
    ASSERT_TRUE(problem.jacobian(x, fvec, fjac));
    for (std::size_t j = 0; j < 3; ++j) {
        const double c = static_cast<double>(j + 1);
        EXPECT_NEAR(fjac(j, 0), 2 * c * x[0] - c * x[1], 1e-6);
        EXPECT_NEAR(fjac(j, 1), 1.0 - c * x[0], 1e-6);
    }
    EXPECT_EQ(objective.evaluations, 2);
}

// h = sqrt(eps) |x|; at exactly 0 sqrt(eps) times the larger limit; backward where the
// forward point would leave the box; every value restored exactly.
TEST(ResidualJacobian, StepRuleStaysInsideTheLimits)
{
    FunctionObjective objective(3, 3, quadratic);
    objective.setLimits({0.0, -2.0, 0.0}, {4.0, 3.0, 2.0});
    FitControl control;
    int iterations = 0;
    ResidualJacobian problem(objective, control, iterations);
    const double root = std::sqrt(2.220446049250313e-16);
    EXPECT_EQ(problem.differenceStep(0, 0.0), root * 4.0);
    EXPECT_EQ(problem.differenceStep(1, 0.0), root * 3.0);
    EXPECT_EQ(problem.differenceStep(0, 2.0), root * 2.0);
    EXPECT_EQ(problem.differenceStep(2, 2.0), -root * 2.0);  // at the upper limit
    EXPECT_EQ(problem.differenceStep(1, -1.5), root * 1.5);

    const std::vector<double> x = {0.0, 3.0, 1.0};
    std::vector<double> fvec(3);
    quadratic(x, fvec);
    ColumnMatrix fjac(3, 3);
    ASSERT_TRUE(problem.jacobian(x, fvec, fjac));
    ASSERT_EQ(objective.evaluated.size(), 3u);
    EXPECT_GT(objective.evaluated[0][0], 0.0);
    EXPECT_LT(objective.evaluated[1][1], 3.0);  // backward from the upper limit
    EXPECT_EQ(objective.evaluated[1][0], 0.0);  // restored
    EXPECT_EQ(objective.evaluated[2][1], 3.0);
}

TEST(ResidualJacobian, FormulaErrorAbandonsAndKeepsTheOutput)
{
    FunctionObjective objective(2, 2, quadratic);
    objective.failAfter = 0;
    FitControl control;
    int iterations = 0;
    ResidualJacobian problem(objective, control, iterations);
    const std::vector<double> x = {1.0, 2.0};
    std::vector<double> fvec = {5.0, 6.0};
    EXPECT_FALSE(problem.residuals(x, fvec));
    EXPECT_EQ(fvec, (std::vector<double>{5.0, 6.0}));
    ColumnMatrix fjac(2, 2);
    EXPECT_FALSE(problem.jacobian(x, fvec, fjac));
    EXPECT_TRUE(problem.stopRequested());
}

// r(x) = x^3 shrinks by a third per Gauss-Newton step and never meets the tolerances, so
// the first round ends on its iteration limit and further rounds follow until the
// residuals underflow.
TEST(LevenbergMarquardtRounds, RoundsFollowWhileTheLimitIsReached)
{
    FunctionObjective objective(1, 1,
                                [](std::span<const double> x, std::span<double> out) { out[0] = x[0] * x[0] * x[0]; });
    std::vector<int> positions;
    FitControl control(
        nullptr, [&](int p) { positions.push_back(p); }, nullptr);
    MinimiserRun run{objective, control, {}};
    std::vector<double> x = {1.0};
    const MinimiserResult result = runLevenbergMarquardt(run, x);
    EXPECT_EQ(result.iterationReport, "number of iterations =602");
    EXPECT_EQ(result.iterations, 602);
    EXPECT_LT(std::fabs(x[0]), 1e-40);
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions[0], 10);
    EXPECT_EQ(positions[1], 30);
    EXPECT_EQ(positions.back(), 95);
}

TEST(LevenbergMarquardtRounds, StopEndsTheRoundsAtTheLastAcceptedPoint)
{
    FunctionObjective objective(1, 1,
                                [](std::span<const double> x, std::span<double> out) { out[0] = x[0] * x[0] * x[0]; });
    int polls = 0;
    // The first poll (before the first round) lets the run start; the stop is pressed
    // during the third iteration's event processing.
    FitControl control([&] { return ++polls >= 4; }, nullptr, nullptr);
    MinimiserRun run{objective, control, {}};
    std::vector<double> x = {1.0};
    const MinimiserResult result = runLevenbergMarquardt(run, x);
    EXPECT_EQ(result.info, kLmAbandoned);
    EXPECT_EQ(result.iterations, 3);
    EXPECT_EQ(result.iterationReport, "number of iterations =3");
    EXPECT_LT(x[0], 1.0);
    EXPECT_GT(x[0], 0.0);
}

TEST(LevenbergMarquardtRounds, FormulaErrorEndsWithoutAnotherRound)
{
    FunctionObjective objective(1, 1,
                                [](std::span<const double> x, std::span<double> out) { out[0] = x[0] * x[0] * x[0]; });
    objective.failAfter = 11;
    FitControl control;
    MinimiserRun run{objective, control, {}};
    std::vector<double> x = {1.0};
    const MinimiserResult result = runLevenbergMarquardt(run, x);
    EXPECT_EQ(result.info, kLmAbandoned);
    EXPECT_TRUE(objective.formulaError());
    EXPECT_LT(result.iterations, 10);
}

}  // namespace
}  // namespace quorv
