#include "fitting/residual_jacobian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fitting/levenberg_marquardt_rounds.h"
#include "test_objectives.h"

namespace quorv {
namespace {

using testing::FunctionObjective;

// Quartic terms, for which the five-point quotient is exact up to rounding.
void quartic(std::span<const double> x, std::span<double> out) {
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double c = static_cast<double>(j + 1);
        out[j] = c * std::pow(x[0], 4) + x[1] * x[1] * x[1] - c * x[0] * x[1];
    }
}

TEST(ResidualJacobian, FivePointQuotientIsExactForQuartics) {
    FunctionObjective objective(2, 3, quartic);
    FitControl control;
    int iterations = 0;
    ResidualJacobian problem(objective, control, iterations);
    const std::vector<double> x = {1.7, -0.6};
    ColumnMatrix fjac(3, 2);
    ASSERT_TRUE(problem.jacobian(x, fjac));
    for (std::size_t j = 0; j < 3; ++j) {
        const double c = static_cast<double>(j + 1);
        EXPECT_NEAR(fjac(j, 0), 4 * c * std::pow(x[0], 3) - c * x[1], 1e-7);
        EXPECT_NEAR(fjac(j, 1), 3 * x[1] * x[1] - c * x[0], 1e-7);
    }
    EXPECT_EQ(objective.evaluations, 8);  // 4 n
}

// The abscissae of parameter i: x - h, x - 2h, x + h, x + 2h, each formed from the
// previous one; h = 1e-4 x, or 1e-8 at exactly 0; the value is restored exactly.
TEST(ResidualJacobian, StepRuleAndAbscissaOrder) {
    FunctionObjective objective(2, 2, quartic);
    FitControl control;
    int iterations = 0;
    ResidualJacobian problem(objective, control, iterations);
    const std::vector<double> x = {0.0, 3.0};
    ColumnMatrix fjac(2, 2);
    ASSERT_TRUE(problem.jacobian(x, fjac));
    ASSERT_EQ(objective.evaluated.size(), 8u);
    const double h0 = 1e-8;
    EXPECT_EQ(objective.evaluated[0][0], -h0);
    EXPECT_EQ(objective.evaluated[1][0], -h0 - h0);
    EXPECT_EQ(objective.evaluated[2][0], -h0 - h0 + 3 * h0);
    EXPECT_EQ(objective.evaluated[3][0], -h0 - h0 + 3 * h0 + h0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(objective.evaluated[k][1], 3.0);
    const double h1 = 1e-4 * 3.0;
    EXPECT_EQ(objective.evaluated[4][0], 0.0);  // restored
    EXPECT_EQ(objective.evaluated[4][1], 3.0 - h1);
    EXPECT_EQ(objective.evaluated[7][1], 3.0 - h1 - h1 + 3 * h1 + h1);
    EXPECT_EQ(ResidualJacobian::differenceStep(0.0), 1e-8);
    EXPECT_EQ(ResidualJacobian::differenceStep(-2.0), -2e-4);
}

TEST(ResidualJacobian, FormulaErrorAbandonsAndKeepsTheOutput) {
    FunctionObjective objective(2, 2, quartic);
    objective.failAfter = 0;
    FitControl control;
    int iterations = 0;
    ResidualJacobian problem(objective, control, iterations);
    const std::vector<double> x = {1.0, 2.0};
    std::vector<double> fvec = {5.0, 6.0};
    EXPECT_FALSE(problem.residuals(x, fvec));
    EXPECT_EQ(fvec, (std::vector<double>{5.0, 6.0}));
    ColumnMatrix fjac(2, 2);
    EXPECT_FALSE(problem.jacobian(x, fjac));
    EXPECT_TRUE(problem.stopRequested());
}

// r(x) = x^3 shrinks by a third per Gauss-Newton step and never meets the tolerances, so
// the first round ends on its iteration limit and further rounds follow until the
// residuals underflow.
TEST(LevenbergMarquardtRounds, RoundsFollowWhileTheLimitIsReached) {
    FunctionObjective objective(1, 1, [](std::span<const double> x, std::span<double> out) {
        out[0] = x[0] * x[0] * x[0];
    });
    std::vector<int> positions;
    FitControl control(nullptr, [&](int p) { positions.push_back(p); }, nullptr);
    MinimiserRun run{objective, control, {}};
    std::vector<double> x = {1.0};
    const MinimiserResult result = runLevenbergMarquardt(run, x);
    EXPECT_GT(result.iterations, 250);
    EXPECT_EQ(result.iterationReport, "number of iterations =" + std::to_string(result.iterations));
    EXPECT_LT(std::fabs(x[0]), 1e-40);
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions[0], 10);
    EXPECT_EQ(positions[1], 30);
    EXPECT_EQ(positions.back(), 95);
}

TEST(LevenbergMarquardtRounds, StopEndsTheRoundsAtTheLastAcceptedPoint) {
    FunctionObjective objective(1, 1, [](std::span<const double> x, std::span<double> out) {
        out[0] = x[0] * x[0] * x[0];
    });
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

TEST(LevenbergMarquardtRounds, FormulaErrorEndsWithoutAnotherRound) {
    FunctionObjective objective(1, 1, [](std::span<const double> x, std::span<double> out) {
        out[0] = x[0] * x[0] * x[0];
    });
    objective.failAfter = 20;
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
