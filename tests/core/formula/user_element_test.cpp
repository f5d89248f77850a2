/*
 * Tests UserElement, which evaluates a real and a negative-imaginary formula over a parameter
 * array and a frequency. It writes both results into the given references and returns false when a
 * formula fails. A default element is checked against a pure resistance. A table covers shortcuts,
 * a capacitor, a constant phase element and failing cases, and a separate test shows that an
 * invalid operation throws Error.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formula/user_element.h"
#include "support/error.h"

namespace quorv {
namespace {

// The default element gives P1 as the real part and zero as the imaginary part. negIm starts at 1
// so that the test shows it is overwritten.
TEST(UserElement, DefaultsArePureResistance)
{
    UserElement element;
    const double p[] = {47.0};
    double re = 0, negIm = 1;
    ASSERT_TRUE(element.evaluate(p, 1, 1000.0, re, negIm));
    EXPECT_EQ(re, 47.0);
    EXPECT_EQ(negIm, 0.0);
}

struct ElementCase {
    const char* name;
    const char* re;
    const char* negIm;
    std::vector<double> params;
    double omega;
    bool ok;
    double expectedRe = 0;
    double expectedNegIm = 0;
    double relativeTolerance = 0;  // 0: equal up to 4 ulps
};

void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class UserElementTest : public testing::TestWithParam<ElementCase> {};

TEST_P(UserElementTest, Evaluates)
{
    const ElementCase& c = GetParam();
    UserElement element(c.re, c.negIm);
    double re = 0, negIm = 0;
    // The parameter count is passed next to the raw pointer, so an empty vector passes a count of
    // zero.
    bool ok = element.evaluate(c.params.data(), c.params.size(), c.omega, re, negIm);
    ASSERT_EQ(ok, c.ok);
    if (!ok) return;
    if (c.relativeTolerance == 0) {
        EXPECT_DOUBLE_EQ(re, c.expectedRe);
        EXPECT_DOUBLE_EQ(negIm, c.expectedNegIm);
    } else {
        // The tolerance is relative, scaled by each expected value, so an expected 0 demands
        // exactly 0.
        EXPECT_NEAR(re, c.expectedRe, c.relativeTolerance * std::fabs(c.expectedRe));
        EXPECT_NEAR(negIm, c.expectedNegIm, c.relativeTolerance * std::fabs(c.expectedNegIm));
    }
}

// Capacitor: 1/(w*P1) = 1/(1000*1e-5) = 100. Constant phase element: cos(0.5*pi/2)/(1e-3*100^0.5)
// = 0.7071/0.01, about 70.7, for both parts. Failing rows: a P1 with no parameters, an unclosed
// group, cosh(1000) beyond the double range, and ln(0) in the second text although the first text
// succeeds.
const ElementCase kElementCases[] = {
    {"Shortcuts", "1", "-P1", {3}, 1, true, 1, -3},
    {"ShortcutEqualsEngine", "(P1)", "P1", {1.0 / 3}, 1, true, 1.0 / 3, 1.0 / 3},
    {"Capacitor", "0", "1/(w*P1)", {1e-5}, 1000, true, 0, 100},
    // A constant phase element with n = 0.5 (pi passes with 15 digits).
    {"ConstantPhase",
     "cos(P2*pi/2)/(P1*w^P2)",
     "sin(P2*pi/2)/(P1*w^P2)",
     {1e-3, 0.5},
     100,
     true,
     std::sqrt(0.5) * 100,
     std::sqrt(0.5) * 100,
     1e-13},
    {"ShortcutWithoutParameter", "P1", "0", {}, 1, false},
    {"SyntaxError", "P1*(w", "0", {1}, 1, false},
    {"BeyondTheDoubleRange", "cosh(1000)", "0", {}, 1, false},
    {"SecondFormulaFails", "P1", "ln(P1-P1)", {1}, 1, false},
};
INSTANTIATE_TEST_SUITE_P(Table, UserElementTest, testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// arcsn(2) makes evaluate throw Error instead of returning false.
TEST(UserElement, InvalidOperationRaises)
{
    UserElement element("arcsn(P1)", "0");
    const double p[] = {2.0};
    double re = 0, negIm = 0;
    EXPECT_THROW(element.evaluate(p, 1, 1.0, re, negIm), Error);
}

}  // namespace
}  // namespace quorv
