/*
 * Tests levenbergMarquardt on least-squares problems with analytic Jacobians. AnalyticProblem
 * wraps a residual and a Jacobian function, counts their evaluations and the outer-iteration
 * hooks, and can ask the solver to stop. The published problems pin the status, the evaluation
 * counts, the solution and the sum of squares. The remaining tests cover argument checks, the
 * step-acceptance threshold, zero residuals, stops and iteration limits, and a non-finite
 * Jacobian. The settings braces end with the iteration limit, and a negative value in any of the
 * first three is invalid.
 */
#include "fitting/levenberg_marquardt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace quorv {
namespace {

using ResidualFn = std::function<void(std::span<const double>, std::span<double>)>;
using JacobianFn = std::function<void(std::span<const double>, ColumnMatrix&)>;

// A least-squares problem with an analytic Jacobian, counting hooks, with an optional
// stop after a number of outer iterations.
class AnalyticProblem : public LeastSquaresProblem {
public:
    // Every call the solver makes through this problem reports success; the counters only grow, so
    // each instance serves one run.
    AnalyticProblem(ResidualFn f, JacobianFn j) : f_(std::move(f)), j_(std::move(j)) {}
    bool residuals(std::span<const double> x, std::span<double> fvec) override
    {
        ++nfev;
        f_(x, fvec);
        return true;
    }
    bool jacobian(std::span<const double> x, std::span<const double>, ColumnMatrix& fjac) override
    {
        ++njev;
        j_(x, fjac);
        return true;
    }
    // A stopAfter of -1 never stops and 0 stops at once; a value n stops once beginIteration has
    // been called n times.
    bool stopRequested() override { return stopAfter >= 0 && hooks >= stopAfter; }
    void beginIteration() override { ++hooks; }

    int hooks = 0;
    int stopAfter = -1;
    int nfev = 0;  // residual evaluations
    int njev = 0;  // Jacobian evaluations

private:
    ResidualFn f_;
    JacobianFn j_;
};

// Calls the residual function directly, so checking the final sum of squares adds nothing to the
// problem's nfev.
double sumOfSquares(const ResidualFn& f, std::span<const double> x, std::size_t m)
{
    std::vector<double> fv(m);
    f(x, fv);
    double s = 0.0;
    for (double v : fv) s += v * v;
    return s;
}

// Test problems of More, Garbow and Hillstrom, "Testing unconstrained optimization
// software", ACM TOMS 7 (1981) 17-41, with their published minima.
struct Published {
    const char* name;
    // m is the number of residuals; the number of parameters is start.size().
    std::size_t m;
    std::vector<double> start;
    std::vector<double> solution;
    double minimum;    // the sum of squares at the solution
    double tolerance;  // relative, on x and on the sum of squares
    ResidualFn f;
    JacobianFn j;
    int info, nfev, njev;  // status, residual and Jacobian evaluations
};

void PrintTo(const Published& p, std::ostream* os) { *os << p.name; }

// The residuals 10(x2 - x1²) and 1 - x1 square-sum to the Rosenbrock function, which is zero at
// (1, 1).
void rosenbrock(std::span<const double> x, std::span<double> f)
{
    f[0] = 10.0 * (x[1] - x[0] * x[0]);
    f[1] = 1.0 - x[0];
}
void rosenbrockJ(std::span<const double> x, ColumnMatrix& J)
{
    J(0, 0) = -20.0 * x[0];
    J(0, 1) = 10.0;
    J(1, 0) = -1.0;
    J(1, 1) = 0.0;
}

double helixTheta(double x1, double x2)
{
    // Gives the angle in turns: atan lies in (-1/4, 1/4) and x1 < 0 adds a half turn. At the start
    // (-1, 0, 0), θ = 0.5 and the first residual is 10(0 - 5) = -50.
    const double t = std::atan(x2 / x1) / (2.0 * std::numbers::pi);
    return x1 < 0.0 ? t + 0.5 : t;
}
void helicalValley(std::span<const double> x, std::span<double> f)
{
    f[0] = 10.0 * (x[2] - 10.0 * helixTheta(x[0], x[1]));
    f[1] = 10.0 * (std::hypot(x[0], x[1]) - 1.0);
    f[2] = x[2];
}
void helicalValleyJ(std::span<const double> x, ColumnMatrix& J)
{
    const double r2 = x[0] * x[0] + x[1] * x[1];
    const double r = std::sqrt(r2);
    // These are derivatives of -100θ, with dθ/dx1 = -x2 / (2π r²) and dθ/dx2 = x1 / (2π r²); the
    // half-turn shift is constant, so both branches share this Jacobian.
    const double c = 100.0 / (2.0 * std::numbers::pi * r2);
    J(0, 0) = c * x[1];
    J(0, 1) = -c * x[0];
    J(0, 2) = 10.0;
    J(1, 0) = 10.0 * x[0] / r;
    J(1, 1) = 10.0 * x[1] / r;
    J(1, 2) = 0.0;
    J(2, 0) = 0.0;
    J(2, 1) = 0.0;
    J(2, 2) = 1.0;
}

const double kBardY[15] = {0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39, 0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};
void bard(std::span<const double> x, std::span<double> f)
{
    for (int i = 0; i < 15; ++i) {
        // u runs 1 ... 15, v = 16 - u and w = min(u, v): for i = 0 they are (1, 15, 1), for i = 7
        // (8, 8, 8).
        const double u = i + 1, v = 15 - i, w = std::min(u, v);
        f[i] = kBardY[i] - (x[0] + u / (v * x[1] + w * x[2]));
    }
}
void bardJ(std::span<const double> x, ColumnMatrix& J)
{
    for (int i = 0; i < 15; ++i) {
        const double u = i + 1, v = 15 - i, w = std::min(u, v);
        const double d = v * x[1] + w * x[2];
        J(i, 0) = -1.0;
        // From f = y - x0 - u / d with d = v x1 + w x2, ∂f/∂x1 = u v / d² and ∂f/∂x2 = u w / d².
        J(i, 1) = u * v / (d * d);
        J(i, 2) = u * w / (d * d);
    }
}

const double kKoY[11] = {0.1957, 0.1947, 0.1735, 0.1600, 0.0844, 0.0627, 0.0456, 0.0342, 0.0323, 0.0235, 0.0246};
const double kKoU[11] = {4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625};
void kowalikOsborne(std::span<const double> x, std::span<double> f)
{
    for (int i = 0; i < 11; ++i) {
        const double u = kKoU[i];
        // Each residual is the observed y minus the model x0 (u² + u x1) / (u² + u x2 + x3).
        f[i] = kKoY[i] - x[0] * (u * u + u * x[1]) / (u * u + u * x[2] + x[3]);
    }
}
void kowalikOsborneJ(std::span<const double> x, ColumnMatrix& J)
{
    for (int i = 0; i < 11; ++i) {
        const double u = kKoU[i];
        const double num = u * u + u * x[1];
        const double den = u * u + u * x[2] + x[3];
        J(i, 0) = -num / den;
        J(i, 1) = -x[0] * u / den;
        J(i, 2) = x[0] * num * u / (den * den);
        J(i, 3) = x[0] * num / (den * den);
    }
}

void freudensteinRoth(std::span<const double> x, std::span<double> f)
{
    // The run is expected to end at the local minimum (11.41, -0.897) with a sum of squares of
    // 48.98, not at a zero-residual point.
    f[0] = -13.0 + x[0] + ((5.0 - x[1]) * x[1] - 2.0) * x[1];
    f[1] = -29.0 + x[0] + ((x[1] + 1.0) * x[1] - 14.0) * x[1];
}
void freudensteinRothJ(std::span<const double> x, ColumnMatrix& J)
{
    J(0, 0) = 1.0;
    J(0, 1) = x[1] * (10.0 - 3.0 * x[1]) - 2.0;
    J(1, 0) = 1.0;
    J(1, 1) = x[1] * (2.0 + 3.0 * x[1]) - 14.0;
}

void jennrichSampson(std::span<const double> x, std::span<double> f)
{
    // Symmetric in x0 and x1, so the published solution has both equal.
    for (int i = 1; i <= 10; ++i) f[i - 1] = 2.0 + 2.0 * i - (std::exp(i * x[0]) + std::exp(i * x[1]));
}
void jennrichSampsonJ(std::span<const double> x, ColumnMatrix& J)
{
    for (int i = 1; i <= 10; ++i) {
        J(i - 1, 0) = -i * std::exp(i * x[0]);
        J(i - 1, 1) = -i * std::exp(i * x[1]);
    }
}

void box3d(std::span<const double> x, std::span<double> f)
{
    for (int i = 1; i <= 10; ++i) {
        const double t = 0.1 * i;
        // At (1, 10, 1) the first two terms equal e^-t - e^-10t and the third cancels them, so
        // every residual is zero.
        f[i - 1] = std::exp(-t * x[0]) - std::exp(-t * x[1]) - x[2] * (std::exp(-t) - std::exp(-10.0 * t));
    }
}
void box3dJ(std::span<const double> x, ColumnMatrix& J)
{
    for (int i = 1; i <= 10; ++i) {
        const double t = 0.1 * i;
        J(i - 1, 0) = -t * std::exp(-t * x[0]);
        J(i - 1, 1) = t * std::exp(-t * x[1]);
        J(i - 1, 2) = -(std::exp(-t) - std::exp(-10.0 * t));
    }
}

void brownBadlyScaled(std::span<const double> x, std::span<double> f)
{
    // The solution (1e6, 2e-6) spans twelve orders of magnitude; the third residual vanishes there
    // because the product is 2.
    f[0] = x[0] - 1e6;
    f[1] = x[1] - 2e-6;
    f[2] = x[0] * x[1] - 2.0;
}
void brownBadlyScaledJ(std::span<const double> x, ColumnMatrix& J)
{
    J(0, 0) = 1.0;
    J(0, 1) = 0.0;
    J(1, 0) = 0.0;
    J(1, 1) = 1.0;
    J(2, 0) = x[1];
    J(2, 1) = x[0];
}

class PublishedProblem : public ::testing::TestWithParam<Published> {};

TEST_P(PublishedProblem, ReachesThePublishedMinimum)
{
    const Published& p = GetParam();
    AnalyticProblem problem(p.f, p.j);
    std::vector<double> x = p.start;
    // The iteration limit of 10000 lies far above every expected evaluation count.
    const int info = levenbergMarquardt(problem, p.m, x, {0.0, 1e-10, 1e-10, 10000});
    // The status and the evaluation counts pin the routine's steps, as MINPACK's own tests
    // do: a changed acceptance or step-bound rule changes them.
    EXPECT_EQ(info, p.info);
    EXPECT_EQ(problem.nfev, p.nfev);
    EXPECT_EQ(problem.njev, p.njev);
    // The tolerance is relative for components above 1 in magnitude and absolute below it, so zero
    // components such as those of HelicalValley still get a bound.
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(x[i], p.solution[i], p.tolerance * std::max(1.0, std::fabs(p.solution[i]))) << "x[" << i << "]";
    // For a zero minimum, the floor 1e-20 makes the bound tolerance × 1e-20, so the sum of squares
    // must be essentially zero.
    EXPECT_NEAR(sumOfSquares(p.f, x, p.m), p.minimum, p.tolerance * std::max(p.minimum, 1e-20));
}

// The last three numbers of each row are the status, the residual evaluations and the Jacobian
// evaluations; Rosenbrock expects status 4, the status the zero-residual test names
// kLmGradientConverged.
INSTANTIATE_TEST_SUITE_P(
    MoreGarbowHillstrom, PublishedProblem,
    ::testing::Values(
        Published{"Rosenbrock", 2, {-1.2, 1.0}, {1.0, 1.0}, 0.0, 1e-7, rosenbrock, rosenbrockJ, 4, 21, 16},
        Published{
            "HelicalValley", 3, {-1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, 0.0, 1e-7, helicalValley, helicalValleyJ, 2, 12, 9},
        Published{
            "Bard", 15, {1.0, 1.0, 1.0}, {0.08241056, 1.133037, 2.343695}, 8.21487e-3, 1e-5, bard, bardJ, 1, 7, 6},
        Published{"KowalikOsborne",
                  11,
                  {0.25, 0.39, 0.415, 0.39},
                  {0.1928069, 0.1912823, 0.1230565, 0.1360623},
                  3.07505e-4,
                  1e-5,
                  kowalikOsborne,
                  kowalikOsborneJ,
                  1,
                  23,
                  21},
        Published{"FreudensteinRoth",
                  2,
                  {0.5, -2.0},
                  {11.41277900, -0.8968052854},
                  48.98425368,
                  1e-6,
                  freudensteinRoth,
                  freudensteinRothJ,
                  1,
                  19,
                  12},
        Published{"JennrichSampson",
                  10,
                  {0.3, 0.4},
                  {0.2578252137, 0.2578252137},
                  124.3621823,
                  1e-5,
                  jennrichSampson,
                  jennrichSampsonJ,
                  1,
                  24,
                  13},
        Published{"Box3d", 10, {0.0, 10.0, 20.0}, {1.0, 10.0, 1.0}, 0.0, 1e-6, box3d, box3dJ, 2, 8, 7},
        Published{
            "BrownBadlyScaled", 3, {1.0, 1.0}, {1e6, 2e-6}, 0.0, 1e-7, brownBadlyScaled, brownBadlyScaledJ, 2, 16, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevenbergMarquardt, RejectsInvalidArgumentsAndLeavesXAlone)
{
    AnalyticProblem problem(rosenbrock, rosenbrockJ);
    std::vector<double> x = {-1.2, 1.0};
    EXPECT_EQ(levenbergMarquardt(problem, 1, x, {}), kLmInvalidArguments);  // m < n
    EXPECT_EQ(levenbergMarquardt(problem, 2, x, {-1.0, 1e-5, 1e-14, 250}), kLmInvalidArguments);
    EXPECT_EQ(levenbergMarquardt(problem, 2, x, {1e-9, -1.0, 1e-14, 250}), kLmInvalidArguments);
    EXPECT_EQ(levenbergMarquardt(problem, 2, x, {1e-9, 1e-5, -1.0, 250}), kLmInvalidArguments);
    std::vector<double> none;
    // An empty parameter vector is rejected as well, even with m = 2.
    EXPECT_EQ(levenbergMarquardt(problem, 2, none, {}), kLmInvalidArguments);
    // Each rejection leaves x at its start and calls no hook, so the checks come before the first
    // outer iteration.
    EXPECT_EQ(x, (std::vector<double>{-1.2, 1.0}));
    EXPECT_EQ(problem.hooks, 0);
}

// A step is accepted when it achieves at least 1e-4 of the reduction the linear model
// predicts. Here the Jacobian promises the whole residual away, f(0) gives 0.5 % of it:
// the step is taken (and the iteration limit of 2 successful steps then ends the run).
TEST(LevenbergMarquardt, AcceptsAStepAboveTheReductionRatioThreshold)
{
    // f(1) = 1 and a Jacobian of 1 make the Gauss–Newton step -1, which predicts a sum of squares
    // of 0. Since f(0)² = 0.995, the actual reduction 0.005 over the predicted 1 gives a ratio of
    // 0.005, above 1e-4.
    AnalyticProblem problem(
        [](std::span<const double> x, std::span<double> f) { f[0] = std::sqrt(1.0 - 0.005 * (1.0 - x[0])); },
        [](std::span<const double>, ColumnMatrix& J) { J(0, 0) = 1.0; });
    std::vector<double> x = {1.0};
    EXPECT_EQ(levenbergMarquardt(problem, 1, x, {0.0, 0.0, 0.0, 2}), kLmIterationLimit);
    EXPECT_EQ(x[0], 0.0);
    // Two residual evaluations: the start and the one accepted trial point.
    EXPECT_EQ(problem.nfev, 2);
}

TEST(LevenbergMarquardt, ZeroResidualsEndAtOnceWithInfo4)
{
    AnalyticProblem problem(rosenbrock, rosenbrockJ);
    std::vector<double> x = {1.0, 1.0};
    // With zero residuals at (1, 1), the run ends inside the first outer iteration and leaves x
    // untouched.
    EXPECT_EQ(levenbergMarquardt(problem, 2, x, {}), kLmGradientConverged);
    EXPECT_EQ(problem.hooks, 1);
    EXPECT_EQ(x, (std::vector<double>{1.0, 1.0}));
}

// The iteration limit counts successful steps; a stop tested before the next outer
// iteration leaves x at the same last accepted point.
TEST(LevenbergMarquardt, StopAndIterationLimitLeaveTheLastAcceptedPoint)
{
    AnalyticProblem limited(rosenbrock, rosenbrockJ);
    std::vector<double> xLimited = {-1.2, 1.0};
    EXPECT_EQ(levenbergMarquardt(limited, 2, xLimited, {1e-9, 1e-5, 1e-14, 3}), kLmIterationLimit);
    // A limit of 3 shows two hooks, so stopping once two hooks have run must land on the same
    // accepted point.
    EXPECT_EQ(limited.hooks, 2);

    AnalyticProblem stopped(rosenbrock, rosenbrockJ);
    stopped.stopAfter = 2;
    std::vector<double> xStopped = {-1.2, 1.0};
    EXPECT_EQ(levenbergMarquardt(stopped, 2, xStopped, {}), kLmAbandoned);
    EXPECT_EQ(stopped.hooks, 2);
    EXPECT_EQ(xStopped, xLimited);

    AnalyticProblem atOnce(rosenbrock, rosenbrockJ);
    // A stop requested before any iteration abandons the run with x still at its start.
    atOnce.stopAfter = 0;
    std::vector<double> x = {-1.2, 1.0};
    EXPECT_EQ(levenbergMarquardt(atOnce, 2, x, {}), kLmAbandoned);
    EXPECT_EQ(x, (std::vector<double>{-1.2, 1.0}));
}

// A Jacobian that is not finite (an overflowing difference quotient) ends the run instead
// of retrying NaN steps for ever; x stays finite.
TEST(LevenbergMarquardt, NonFiniteJacobianEndsTheRun)
{
    AnalyticProblem problem(rosenbrock, [](std::span<const double>, ColumnMatrix& J) {
        // Only J(0, 0) is infinite; one such entry is enough for the run to end with x at its
        // start.
        J(0, 0) = std::numeric_limits<double>::infinity();
        J(1, 0) = 1.0;
        J(0, 1) = 1.0;
        J(1, 1) = 0.0;
    });
    std::vector<double> x = {-1.2, 1.0};
    EXPECT_EQ(levenbergMarquardt(problem, 2, x, {}), kLmNotFinite);
    EXPECT_EQ(x, (std::vector<double>{-1.2, 1.0}));
}

}  // namespace
}  // namespace quorv
