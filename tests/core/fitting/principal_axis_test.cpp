/*
 * Exercises the PRAXIS-style principal-axis minimiser and its helpers. principalAxis works on
 * 1-based vectors with index 0 unused and reports the final value, the evaluation count and flags
 * for abandonment or an exhausted budget. minfit is checked as a singular value decomposition, and
 * sortDecreasing as a sort that carries matrix columns along with it. runPrincipalAxis wraps the
 * search for the fit: it takes a 0-based x and reports rounds, stops and formula errors.
 */
#include "fitting/principal_axis.h"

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

// start and minimum are 0-based here, while principalAxis works on x[1..n].
struct PraxisCase {
    const char* name;
    PraxisFunction f;
    std::vector<double> start;  // from index 0
    std::vector<double> minimum;
    double tolerance;  // absolute, per coordinate
};

void PrintTo(const PraxisCase& c, std::ostream* os) { *os << c.name; }

class PraxisMinimum : public ::testing::TestWithParam<PraxisCase> {};

TEST_P(PraxisMinimum, ReachesTheKnownMinimum)
{
    const PraxisCase& c = GetParam();
    const std::size_t n = c.start.size();
    // The extra slot x[0] stays 0 and unused; the start is copied in from index 1.
    std::vector<double> x(n + 1, 0.0);
    std::copy(c.start.begin(), c.start.end(), x.begin() + 1);
    UniformRandom random(1);
    const PraxisOutcome outcome = principalAxis(n, x, 1.0, 1e-9, c.f, random);
    // A successful case is neither abandoned nor stopped by the evaluation budget.
    EXPECT_FALSE(outcome.abandoned || outcome.budgetExhausted);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(x[i + 1], c.minimum[i], c.tolerance) << i;
    // The reported fx must belong to the returned point; subspan(1) drops the unused x[0] before
    // calling f.
    EXPECT_NEAR(outcome.fx, c.f(std::span<const double>(x).subspan(1)), 1e-12);
}

// Brent's book tests PRAXIS on these; minima from the functions' definitions.
const PraxisCase kPraxisCases[] = {
    {"Rosenbrock", testing::rosenbrock, {-1.2, 1.0}, {1.0, 1.0}, 1e-5},
    {"Bowl", testing::bowl, {0.0, 0.0, 0.0}, {2.0, 0.5, 3.0}, 1e-5},
    // One variable: the inner loop never runs, yet the search must end.
    {"OneVariable", [](std::span<const double> x) { return (x[0] - 3.0) * (x[0] - 3.0) + 1.0; }, {0.5}, {3.0}, 1e-5},
    // Badly scaled axes (curvatures 1e4 and 1e-2).
    {"BadlyScaled",
     [](std::span<const double> x) { return 1e4 * (x[0] - 1) * (x[0] - 1) + 1e-2 * (x[1] + 2) * (x[1] + 2); },
     {0.0, 0.0},
     {1.0, -2.0},
     1e-4},
};
INSTANTIATE_TEST_SUITE_P(Table, PraxisMinimum, ::testing::ValuesIn(kPraxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A variable on which f does not depend is walked in steps of h without end; the budget
// ends the search at the best point found.
TEST(PrincipalAxis, FlatDirectionEndsOnTheEvaluationBudget)
{
    // f depends only on the first variable, x[1]; x[2] starts at 5 and never changes f.
    const PraxisFunction f = [](std::span<const double> x) { return (x[0] - 1.0) * (x[0] - 1.0); };
    std::vector<double> x{0.0, 0.0, 5.0};
    UniformRandom random(1);
    // The last argument is an evaluation budget of 20000, and the count must hit it exactly.
    const PraxisOutcome outcome = principalAxis(2, x, 1.0, 1e-7, f, random, 20000);
    EXPECT_TRUE(outcome.budgetExhausted);
    EXPECT_EQ(outcome.evaluations, 20000);
    EXPECT_NEAR(x[1], 1.0, 1e-5);
    // x[2] wanders along the flat direction, so only its finiteness is checked.
    EXPECT_TRUE(std::isfinite(x[2]));
}

TEST(PrincipalAxis, MinfitGivesTheSingularValuesAndOrthonormalRightVectors)
{
    // A = [[1, 1], [0, 1]]: singular values (sqrt(5) +- 1) / 2.
    const double a[3][3] = {{0, 0, 0}, {0, 1, 1}, {0, 0, 1}};
    // PraxisMatrix is indexed from 1 as well: row 0 and column 0 stay zero.
    PraxisMatrix ab(3, std::vector<double>(3, 0.0));
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) ab[i][j] = a[i][j];
    std::vector<double> q(3, 0.0);
    // A^T A = [[1, 1], [1, 2]] has eigenvalues (3 +- sqrt 5) / 2, whose square roots are (sqrt 5
    // +- 1) / 2. q receives these values in no promised order, and ab is overwritten with the
    // right vectors V.
    minfit(2, 5e-16, 1e-300, ab, q);
    std::vector<double> sorted{q[1], q[2]};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], (std::sqrt(5.0) - 1) / 2, 1e-14);
    EXPECT_NEAR(sorted[1], (std::sqrt(5.0) + 1) / 2, 1e-14);
    for (int j = 1; j <= 2; ++j) {
        // |A v_j| = q_j and V is orthonormal.
        const double av1 = a[1][1] * ab[1][j] + a[1][2] * ab[2][j];
        const double av2 = a[2][1] * ab[1][j] + a[2][2] * ab[2][j];
        EXPECT_NEAR(std::hypot(av1, av2), q[j], 1e-14);
        EXPECT_NEAR(std::hypot(ab[1][j], ab[2][j]), 1.0, 1e-14);
    }
    // The two columns of V are orthogonal.
    EXPECT_NEAR(ab[1][1] * ab[1][2] + ab[2][1] * ab[2][2], 0.0, 1e-14);
}

TEST(PrincipalAxis, SortOrdersDecreasinglyAndMovesTheColumns)
{
    // Only entries 1 to 3 take part: d goes from 1, 3, 2 to 3, 2, 1, and each row of v is permuted
    // the same way, so row 1 becomes 30, 20, 10.
    std::vector<double> d{0, 1, 3, 2};
    PraxisMatrix v{{0, 0, 0, 0}, {0, 10, 30, 20}, {0, 11, 31, 21}, {0, 12, 32, 22}};
    sortDecreasing(3, d, v);
    EXPECT_EQ(d, (std::vector<double>{0, 3, 2, 1}));
    EXPECT_EQ(v[1], (std::vector<double>{0, 30, 20, 10}));
    EXPECT_EQ(v[3], (std::vector<double>{0, 32, 22, 12}));
}

TEST(PrincipalAxis, RoundsReportTheirCountAndReachTheMinimum)
{
    ScalarObjective objective(testing::bowl, {0, 0, 0}, {0, 0, 0});  // limits play no part
    RecordingControl recording;
    FitControl control = recording.make();
    MinimiserSettings settings;
    settings.seed = 3;
    MinimiserRun run{objective, control, settings};
    std::vector<double> x{1.0, 1.0, 1.0};
    const MinimiserResult result = runPrincipalAxis(run, x);
    EXPECT_EQ(result.info, kPrincipalAxisConverged);
    // One round is reported as an iteration count of 1, while the text reads "=0" with no space,
    // unlike Powell's report.
    EXPECT_EQ(result.iterationReport, "number of iterations =0");
    EXPECT_EQ(result.iterations, 1);
    EXPECT_NEAR(x[0], 2.0, 1e-4);
    EXPECT_NEAR(x[1], 0.5, 1e-4);
    EXPECT_NEAR(x[2], 3.0, 1e-4);
}

TEST(PrincipalAxis, StopEndsTheRoundsAtTheBestPointEvaluated)
{
    ScalarObjective objective(testing::rosenbrock, {0, 0}, {0, 0});
    RecordingControl recording;
    // The stop comes at the 40th poll, still inside the first round, yet x is left better than the
    // Rosenbrock start.
    recording.stopAtPoll = 40;
    FitControl control = recording.make();
    MinimiserRun run{objective, control, MinimiserSettings{}};
    std::vector<double> x{-1.2, 1.0};
    const MinimiserResult result = runPrincipalAxis(run, x);
    EXPECT_EQ(result.info, kPrincipalAxisAbandoned);
    EXPECT_EQ(result.iterations, 1);
    EXPECT_LT(testing::rosenbrock(x), testing::rosenbrock(std::vector<double>{-1.2, 1.0}));
}

TEST(PrincipalAxis, FormulaErrorEndsTheRoundsAtOnce)
{
    ScalarObjective objective(testing::rosenbrock, {0, 0}, {0, 0});
    objective.failAt = 30;
    FitControl control;
    MinimiserRun run{objective, control, MinimiserSettings{}};
    std::vector<double> x{-1.2, 1.0};
    const MinimiserResult result = runPrincipalAxis(run, x);
    EXPECT_EQ(result.info, kPrincipalAxisAbandoned);
    // Once the formula error arises, no further evaluation is made.
    EXPECT_EQ(objective.callsAfterError, 0);
}

}  // namespace
}  // namespace quorv
