/*
 * Tests the L-BFGS minimiser on functions with known minima and on each way a run ends (gradient
 * test, iteration limit, invalid arguments, hook). It also covers the forward-difference gradient
 * over an objective, the Moré–Thuente line search on its own, and the runner that drives L-BFGS
 * for a fit. lbfgsMinimize and mcsrch take vectors indexed from 1 with element 0 unused, while the
 * runner takes plain zero-based parameters.
 */
#include "fitting/lbfgs.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fitting/more_thuente_line_search.h"
#include "scalar_objective.h"

namespace quorv {
namespace {

using testing::ScalarObjective;

// f and the analytic gradient of Rosenbrock's function, indices from 1.
void rosenbrockFg(const std::vector<double>& x, double& f, std::vector<double>& g)
{
    // The minimum is f = 0 at (1, 1), where both gradient components vanish exactly.
    const double a = x[2] - x[1] * x[1];
    f = 100.0 * a * a + (1.0 - x[1]) * (1.0 - x[1]);
    g[1] = -400.0 * x[1] * a - 2.0 * (1.0 - x[1]);
    g[2] = 200.0 * a;
}

// An ill-conditioned quadratic in four variables with its minimum at (1, 2, 3, 4).
void quadraticFg(const std::vector<double>& x, double& f, std::vector<double>& g)
{
    f = 0.0;
    for (std::size_t i = 1; i <= 4; ++i) {
        // The scales 1, 10, 100 and 1000 make the Hessian diagonal 2, 20, 200 and 2000, a
        // condition number of 1000.
        const double scale = std::pow(10.0, static_cast<double>(i) - 1.0);
        const double d = x[i] - static_cast<double>(i);
        f += scale * d * d;
        g[i] = 2.0 * scale * d;
    }
}

struct LbfgsCase {
    const char* name;
    FunctionGradient fg;
    std::vector<double> start;  // indices from 1
    std::vector<double> minimum;
    // m is the number of correction pairs kept; tolerance bounds the absolute error of each
    // coordinate.
    std::size_t m;
    double tolerance;
};

void PrintTo(const LbfgsCase& c, std::ostream* os) { *os << c.name; }

class LbfgsMinimum : public ::testing::TestWithParam<LbfgsCase> {};

TEST_P(LbfgsMinimum, ReachesTheKnownMinimum)
{
    const LbfgsCase& c = GetParam();
    LbfgsProblem problem{c.fg, {}};
    std::vector<double> x = c.start;
    // n is x.size() - 1 because element 0 is padding; the run must end on its gradient test and
    // not on a limit.
    const LbfgsOutcome outcome = lbfgsMinimize(problem, x.size() - 1, c.m, x, LbfgsSettings{1e-10, 0.0, 0.0, 0});
    EXPECT_EQ(outcome.info, kLbfgsGradient);
    for (std::size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(x[i], c.minimum[i], c.tolerance) << i;
}

const LbfgsCase kLbfgsCases[] = {
    {"Rosenbrock", rosenbrockFg, {0, -1.2, 1.0}, {0, 1.0, 1.0}, 1, 1e-8},
    {"IllConditionedQuadratic", quadraticFg, {0, 0, 0, 0, 0}, {0, 1, 2, 3, 4}, 3, 1e-9},
};
INSTANTIATE_TEST_SUITE_P(Table, LbfgsMinimum, ::testing::ValuesIn(kLbfgsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lbfgs, ForwardDifferenceGradientFromOneBasePoint)
{
    // At (1, 2), f = 5. The relative steps 1e-4 and 2e-4 give (1.0001² - 1) / 1e-4 = 2.0001 and
    // (2.0002² - 4) / 2e-4 = 4.0002: the exact 2 and 4 plus the forward-difference bias.
    ScalarObjective objective([](std::span<const double> x) { return x[0] * x[0] + x[1] * x[1]; }, {0, 0}, {0, 0});
    std::vector<double> x{0, 1.0, 2.0}, g(3, 0.0);
    double f = 0.0;
    fitFunctionAndGradient(objective, x, f, g);
    EXPECT_DOUBLE_EQ(f, 5.0);
    EXPECT_NEAR(g[1], 2.0001, 1e-9);
    EXPECT_NEAR(g[2], 4.0002, 1e-9);
    // Each perturbed component must come back bit for bit to its base value.
    EXPECT_EQ(objective.current()[0], 1.0);  // every step undone exactly
    EXPECT_EQ(objective.current()[1], 2.0);
}

// 1e-4 x is no step at x = 0: the component takes the absolute step 1e-8 instead of
// dividing by zero.
TEST(Lbfgs, GradientAtAZeroParameterUsesAnAbsoluteStep)
{
    // With h = 1e-8, ((1e-8 - 1)² - 1) / 1e-8 = -2 + 1e-8.
    ScalarObjective objective([](std::span<const double> x) { return (x[0] - 1.0) * (x[0] - 1.0); }, {0}, {0});
    std::vector<double> x{0, 0.0}, g(2, 0.0);
    double f = 0.0;
    fitFunctionAndGradient(objective, x, f, g);
    EXPECT_NEAR(g[1], -2.0, 1e-7);
}

TEST(Lbfgs, IterationLimitEndsAfterAtMostElevenLineSearches)
{
    int evaluations = 0;
    LbfgsProblem problem{[&](const std::vector<double>& x, double& f, std::vector<double>& g) {
                             ++evaluations;
                             rosenbrockFg(x, f, g);
                         },
                         {}};
    std::vector<double> x{0, -1.2, 1.0};
    // A limit of 10 reports 11 iterations; the evaluation bound allows the first evaluation plus
    // 20 per line search.
    const LbfgsOutcome outcome = lbfgsMinimize(problem, 2, 1, x, LbfgsSettings{0.0, 0.0, 0.0, 10});
    EXPECT_EQ(outcome.info, kLbfgsIterationLimit);
    EXPECT_EQ(outcome.iterations, 11);
    EXPECT_LE(evaluations, 1 + 11 * 20);
}

// A value of m outside 1 ... n, or a negative first setting, is rejected, and x keeps its start.
TEST(Lbfgs, InvalidArgumentsLeaveXUnchanged)
{
    LbfgsProblem problem{rosenbrockFg, {}};
    std::vector<double> x{0, -1.2, 1.0};
    EXPECT_EQ(lbfgsMinimize(problem, 2, 3, x, LbfgsSettings{}).info, kLbfgsInvalid);  // m > n
    EXPECT_EQ(lbfgsMinimize(problem, 2, 0, x, LbfgsSettings{}).info, kLbfgsInvalid);  // m < 1
    EXPECT_EQ(lbfgsMinimize(problem, 2, 1, x, LbfgsSettings{-1.0, 0.0, 0.0, 10}).info, kLbfgsInvalid);
    EXPECT_EQ(x, (std::vector<double>{0, -1.2, 1.0}));
}

TEST(Lbfgs, ZeroGradientAtTheStartIsAlreadyConverged)
{
    LbfgsProblem problem{rosenbrockFg, {}};
    // (1, 1) is the Rosenbrock minimum, so the first gradient is zero and no iteration runs.
    std::vector<double> x{0, 1.0, 1.0};
    const LbfgsOutcome outcome = lbfgsMinimize(problem, 2, 1, x, LbfgsSettings{});
    EXPECT_EQ(outcome.info, kLbfgsGradient);
    EXPECT_EQ(outcome.iterations, 0);
}

TEST(Lbfgs, HookEndsTheRun)
{
    // A hook that answers true stops the run after its first iteration with the abandoned status.
    LbfgsProblem problem{rosenbrockFg, [] { return true; }};
    std::vector<double> x{0, -1.2, 1.0};
    const LbfgsOutcome outcome = lbfgsMinimize(problem, 2, 1, x, LbfgsSettings{});
    EXPECT_EQ(outcome.info, kLbfgsAbandoned);
    EXPECT_EQ(outcome.iterations, 1);
}

TEST(MoreThuente, FindsAStepMeetingBothWolfeConditions)
{
    // f(x) = (x - 3)^2 + x^4 / 10 along s = 1 from 0.
    const FunctionGradient fg = [](const std::vector<double>& x, double& f, std::vector<double>& g) {
        f = (x[1] - 3.0) * (x[1] - 3.0) + std::pow(x[1], 4) / 10.0;
        g[1] = 2.0 * (x[1] - 3.0) + 0.4 * std::pow(x[1], 3);
    };
    std::vector<double> x{0, 0.0}, g(2), wa(2);
    double f = 0.0;
    fg(x, f, g);
    // From x = 0, f0 = 9 and the slope along s is -6, so s is a descent direction.
    const double f0 = f, dg0 = g[1];
    const std::vector<double> s{0, 1.0};
    double stp = 1.0;
    int nfev = 0;
    const MoreThuenteSettings settings;
    // Return 1 means a step meeting the sufficient-decrease (ftol) and curvature (gtol) conditions
    // was found; the checks below test the strong form, and x is left at 0 + stp · 1.
    EXPECT_EQ(mcsrch(1, x, f, g, s, stp, settings, nfev, wa, fg), 1);
    EXPECT_LE(f, f0 + settings.ftol * stp * dg0);
    EXPECT_LE(std::fabs(g[1]), settings.gtol * std::fabs(dg0));
    EXPECT_DOUBLE_EQ(x[1], stp);
}

TEST(MoreThuente, RejectsAnAscentDirection)
{
    const FunctionGradient fg = [](const std::vector<double>& x, double& f, std::vector<double>& g) {
        f = x[1] * x[1];
        g[1] = 2.0 * x[1];
    };
    std::vector<double> x{0, 1.0}, g{0, 2.0}, wa(2);
    double f = 1.0, stp = 1.0;
    int nfev = 0;
    // At x = 1 the slope along +1 is 2 > 0, so mcsrch returns 0 without evaluating the function.
    EXPECT_EQ(mcsrch(1, x, f, g, std::vector<double>{0, 1.0}, stp, MoreThuenteSettings{}, nfev, wa, fg), 0);
    EXPECT_EQ(nfev, 0);
}

// One parameter leaves no room for P - 1 = 0 correction pairs; the runner keeps one so
// that a one-parameter fit still minimises instead of returning its initial value.
TEST(Lbfgs, RunnerMinimisesASingleParameter)
{
    // The minimum value is 1 at x = 3; x has no padding element here, and the run produces no
    // iteration report.
    ScalarObjective objective([](std::span<const double> x) { return (x[0] - 3.0) * (x[0] - 3.0) + 1.0; }, {0}, {0});
    FitControl control;
    MinimiserRun run{objective, control, MinimiserSettings{}};
    std::vector<double> x{1.0};
    const MinimiserResult result = runLbfgs(run, x);
    EXPECT_NE(result.info, kLbfgsInvalid);
    EXPECT_TRUE(result.iterationReport.empty());
    EXPECT_NEAR(x[0], 3.0, 1e-3);
}

TEST(Lbfgs, RunnerEndsOnAFormulaError)
{
    ScalarObjective objective(testing::rosenbrock, {0, 0}, {0, 0});
    // The objective is made to fail partway through; the run must then end abandoned, and the
    // bound below limits the calls that follow the failure.
    objective.failAt = 10;
    FitControl control;
    MinimiserRun run{objective, control, MinimiserSettings{}};
    std::vector<double> x{-1.2, 1.0};
    const MinimiserResult result = runLbfgs(run, x);
    EXPECT_EQ(result.info, kLbfgsAbandoned);
    EXPECT_LE(objective.callsAfterError, 20 * 3);  // the line search under way finishes
}

}  // namespace
}  // namespace quorv
