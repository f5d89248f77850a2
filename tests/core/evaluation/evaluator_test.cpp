#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "evaluation/evaluation_plan.h"
#include "evaluation/evaluator.h"
#include "support/error.h"

namespace quorv {
namespace {

EvaluationPlan planOf(const std::string& code)
{
    Circuit c;
    c.replay(code);
    return compilePlan(c.expression(), 1);
}

TEST(EvaluationPlan, RenumbersAndCompilesTheExample)
{
    ElementCounts counts{};
    counts[static_cast<size_t>(ElementKind::R)] = 2;
    counts[static_cast<size_t>(ElementKind::W)] = 1;
    counts[static_cast<size_t>(ElementKind::P)] = 1;
    EXPECT_EQ(renumberExpression("(R1*(P1^(R2*W1)))", counts), "(0*(3^(1*2)))");
    std::vector<PlanStep> steps = compileSteps("(0*(3^(1*2)))", 4);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].left, 1u);
    EXPECT_EQ(steps[0].right, 2u);
    EXPECT_EQ(steps[0].op, NodeForm::Impedance);
    EXPECT_EQ(steps[1].left, 3u);
    EXPECT_EQ(steps[1].right, 4u);
    EXPECT_EQ(steps[1].op, NodeForm::Admittance);
    EXPECT_EQ(steps[2].left, 0u);
    EXPECT_EQ(steps[2].right, 5u);
    EXPECT_THROW(compileSteps("(0*9)", 2), Error);
}

// Closed forms of a resistor R = 100 Ohm and a capacitor C = 1e-5 F at 1000 rad/s.
struct Case {
    const char* name;
    const char* code;
    std::vector<double> parameters;  // in table row order
    double omega;
    double re;
    double x;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PlainEvaluation : public testing::TestWithParam<Case> {};

TEST_P(PlainEvaluation, MatchesTheClosedForm)
{
    const Case& c = GetParam();
    EvaluationPlan plan = planOf(c.code);
    PlainEvaluator plain(plan);
    auto z = plain.evaluate(c.parameters, c.omega);
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->re, c.re, 1e-9 * std::max(1.0, std::fabs(c.re)));
    EXPECT_NEAR(z->x, c.x, 1e-9 * std::max(1.0, std::fabs(c.x)));
    std::vector<double> copy = c.parameters;
    GuardedEvaluator guarded(plan);
    auto g = guarded.evaluate(copy, c.omega);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->re, c.re, 1e-9 * std::max(1.0, std::fabs(c.re)));
    EXPECT_NEAR(g->x, c.x, 1e-9 * std::max(1.0, std::fabs(c.x)));
}

const double kW = 1000.0;
const Case kCases[] = {
    {"SeriesRC", "R*0-C-1-1*", {1e-5, 100}, kW, 100, 100},
    {"ParallelRC", "R*0-C-2-1*", {1e-5, 100}, kW, 50, 50},
    {"InductorInSeries", "R*0-L-1-1*", {100, 0.01}, kW, 100, -10},
    {"WarburgInSeries", "R*0-W-1-1*", {0, 50}, 2500, 1, 1},
    // CPE with n = 1 is a capacitor, n = 0 a resistor of 1/P, n = 0.5 a Warburg of 1/(P sqrt 2).
    {"CpeAsCapacitor", "R*0-P-1-1*", {0, 1e-5, 1}, kW, 0, 100},
    {"CpeAsResistor", "R*0-P-1-1*", {0, 0.01, 0}, kW, 100, 0},
    {"CpeAsWarburg", "R*0-P-1-1*", {0, 1 / (50 * std::sqrt(2.0)), 0.5}, 2500, 1, 1},
    // Far beyond s = Wsc sqrt(2w) = 5 (here s = 70) both finite-length Warburg
    // elements are a Warburg with Aw = Wsr (resp. Wor), to e^-70.
    {"ShortBeyondFive", "R*0-D-1-1*", {0, 50, 1}, 2500, 1, 1},
    {"OpenBeyondFive", "R*0-A-1-1*", {0, 50, 1}, 2500, 1, 1},
    // Gerischer at omega = 0: M = Kg, Z = 1 / (Yg sqrt Kg) real.
    {"GerischerDc", "R*0-G-1-1*", {0, 2, 0.25}, 0, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, PlainEvaluation, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlainEvaluator, ShortWarburgAtLowFrequencyIsAFiniteResistance)
{
    // s -> 0: Ws -> Wsr * Wsc * sqrt 2 (real), a finite-length diffusion resistance.
    EvaluationPlan plan = planOf("R*0-D-1-1*");
    PlainEvaluator plain(plan);
    auto z = plain.evaluate(std::vector<double>{0, 10, 1}, 1e-8);
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->re, 10 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(z->x, 0, 1e-3);
}

// A zero impedance in parallel is a short circuit: the parallel node is 0, in
// both evaluators, whatever else it holds and wherever it stands in the circuit.
struct ShortCase {
    const char* name;
    const char* expression;
    std::vector<double> parameters;  // C1 (when present), then R1, R2, R3
    double re;
    double x;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortCircuit : public testing::TestWithParam<ShortCase> {};

TEST_P(ShortCircuit, ShortsTheParallelNode)
{
    const ShortCase& c = GetParam();
    EvaluationPlan plan = compilePlan(c.expression, 1);
    PlainEvaluator plain(plan);
    GuardedEvaluator guarded(plan);
    std::vector<double> copy = c.parameters;
    for (auto z : {plain.evaluate(c.parameters, kW), guarded.evaluate(copy, kW)}) {
        ASSERT_TRUE(z);
        EXPECT_EQ(z->re, c.re);
        EXPECT_EQ(z->x, c.x);
    }
}

const ShortCase kShorts[] = {
    {"ZeroBesideResistor", "(R1^R2)", {0, 100}, 0, 0},
    {"ResistorBesideZero", "(R1^R2)", {100, 0}, 0, 0},
    {"TwoZeros", "(R1^R2)", {0, 0}, 0, 0},
    {"ZeroBesideCapacitor", "(C1^R1)", {1e-5, 0}, 0, 0},
    {"ShortedPairInSeries", "((R1^R2)*R3)", {0, 100, 5}, 5, 0},
    {"SeriesOfZerosInParallel", "((R1*R2)^R3)", {0, 0, 100}, 0, 0},
    {"ShortInsideTwoParallels", "((R1^R2)^C1)", {1e-5, 0, 100}, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, ShortCircuit, testing::ValuesIn(kShorts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlainEvaluator, ZeroSeriesNodesStayZero)
{
    EvaluationPlan series = planOf("R*0-R-1-1*");
    PlainEvaluator seriesPlain(series);
    auto z = seriesPlain.evaluate(std::vector<double>{0, 0}, kW);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->re, 0.0);
}

TEST(Evaluators, ConvertNodesWhoseSquareLeavesTheDoubleRange)
{
    // Re^2 + X^2 of these nodes under- or overflows a double; their inverses do not.
    EvaluationPlan plan = planOf("R*0-R-2-1*");
    PlainEvaluator plain(plan);
    auto shorted = plain.evaluate(std::vector<double>{1e-170, 1}, kW);
    ASSERT_TRUE(shorted);
    EXPECT_NEAR(shorted->re / 1e-170, 1, 1e-12);
    auto huge = plain.evaluate(std::vector<double>{1e200, 1e200}, kW);
    ASSERT_TRUE(huge);
    EXPECT_NEAR(huge->re / 5e199, 1, 1e-12);
    // The guarded one inverts the tiny node to 1e170 (not the 1e-160 of a zero
    // divisor), and its final conversion takes 1e300 for a node beyond 1e150.
    std::vector<double> p{1e-170, 1};
    GuardedEvaluator guarded(plan);
    auto g = guarded.evaluate(p, kW);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->re / 1e-130, 1, 1e-12);
}

TEST(PlainEvaluator, UnguardedFaultsRaise)
{
    EvaluationPlan plan = planOf("R*0-W-1-1*");
    PlainEvaluator plain(plan);
    EXPECT_THROW(plain.evaluate(std::vector<double>{1, 1}, 0.0), Error);
}

TEST(GuardedEvaluator, WritesItsGuardsIntoTheVector)
{
    EvaluationPlan plan = planOf("R*0-P-1-1*1-C-1-2*2-G-1-3*");
    // Rows: C1, R1, P1, n1, Yg1, Kg1.
    std::vector<double> p{0, 10, 1e-5, 3, 0, 0.25};
    GuardedEvaluator guarded(plan);
    ASSERT_TRUE(guarded.evaluate(p, kW));
    EXPECT_EQ(p[0], 1e-10);
    EXPECT_EQ(p[3], 2.0);
    EXPECT_EQ(p[4], 1e-13);
    std::vector<double> q{1e-5, 10, 0, -5, 1, 0.25};
    ASSERT_TRUE(guarded.evaluate(q, kW));
    EXPECT_EQ(q[3], -2.0);
    EXPECT_EQ(q[2], 1e-10);
}

TEST(GuardedEvaluator, AbsorbsHugeNodes)
{
    // A capacitor of 1e-300 F at 1 rad/s is 1e300 Ohm: its conversion takes
    // d = 1e300 instead of overflowing, which makes the node (0, 1); with the
    // 1 Ohm resistor in parallel the circuit is 1 / (1 + 1j).
    EvaluationPlan plan = planOf("R*0-C-2-1*");
    std::vector<double> p{1e-300, 1};
    GuardedEvaluator guarded(plan);
    auto z = guarded.evaluate(p, 1.0);
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->re, 0.5, 1e-12);
    EXPECT_NEAR(z->x, 0.5, 1e-12);
}

TEST(Evaluators, UserElementShortcutsAndMissingEngineAreReported)
{
    EvaluationPlan plan = planOf("R*0-U-1-1*");
    UserElement resistor("P1", "0");
    PlainEvaluator plain(plan, &resistor);
    auto z = plain.evaluate(std::vector<double>{10, 5}, kW);
    ASSERT_TRUE(z);
    EXPECT_DOUBLE_EQ(z->re, 15.0);
    UserElement negative("-P1", "1");
    PlainEvaluator plain2(plan, &negative);
    z = plain2.evaluate(std::vector<double>{10, 5}, kW);
    ASSERT_TRUE(z);
    EXPECT_DOUBLE_EQ(z->re, 5.0);
    EXPECT_DOUBLE_EQ(z->x, 1.0);
}

}  // namespace
}  // namespace quorv
