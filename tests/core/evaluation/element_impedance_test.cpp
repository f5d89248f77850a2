#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "evaluation/evaluation_plan.h"
#include "evaluation/evaluator.h"
#include "formula/user_element.h"
#include "support/constants.h"

namespace quorv {
namespace {

using Exact = std::complex<long double>;
using Parameters = std::vector<double>;

// The defining impedance of each element kind, in complex long double, written
// from the textbook formulas (Z = Z' + j Z''), never from the evaluator's real forms:
//   C  1 / (j w C)                      R  R
//   W  Aw sqrt 2 / sqrt(j w)            P  1 / (P (j w)^n)
//   L  j w L
//   D  Wsr sqrt 2 tanh(Wsc sqrt(j w)) / sqrt(j w)     (finite-length, transmissive)
//   A  Wor sqrt 2 coth(Woc sqrt(j w)) / sqrt(j w)     (finite-length, reflective)
//   G  1 / (Yg sqrt(Kg + j w))
//   U  the Voigt element R / (1 + j w tau) its two formulas below describe
// The sqrt 2 of the Warburg kinds is that of their coefficients in Ohm s^-0.5 per
// unit of sqrt(w) rather than sqrt(j w).
const long double kSqrt2 = std::sqrt(2.0L);
Exact jw(long double w) { return {0.0L, w}; }

Exact capacitor(const Parameters& p, long double w) { return 1.0L / (jw(w) * static_cast<long double>(p[0])); }
Exact resistor(const Parameters& p, long double) { return p[0]; }
Exact warburg(const Parameters& p, long double w) { return p[0] * kSqrt2 / std::sqrt(jw(w)); }
Exact constantPhase(const Parameters& p, long double w)
{
    return 1.0L / (static_cast<long double>(p[0]) * std::pow(jw(w), static_cast<long double>(p[1])));
}
Exact inductor(const Parameters& p, long double w) { return jw(w) * static_cast<long double>(p[0]); }
Exact warburgShort(const Parameters& p, long double w)
{
    const Exact root = std::sqrt(jw(w));
    return p[0] * kSqrt2 * std::tanh(static_cast<long double>(p[1]) * root) / root;
}
Exact warburgOpen(const Parameters& p, long double w)
{
    const Exact root = std::sqrt(jw(w));
    return p[0] * kSqrt2 / (std::tanh(static_cast<long double>(p[1]) * root) * root);
}
Exact gerischer(const Parameters& p, long double w)
{
    return 1.0L / (static_cast<long double>(p[0]) * std::sqrt(Exact(p[1], w)));
}
Exact voigt(const Parameters& p, long double w)
{
    return static_cast<long double>(p[0]) / (1.0L + jw(w) * static_cast<long double>(p[1]));
}

const UserElement kVoigtFormulas("P1/(1+(w*P2)^2)", "P1*w*P2/(1+(w*P2)^2)");

struct ElementCase {
    const char* name;
    const char* expression;  // one element
    Parameters parameters;   // in table row order
    Exact (*exact)(const Parameters&, long double);
};

void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

// 1 mHz to 1 MHz, ten frequencies per decade.
std::vector<double> angularGrid()
{
    std::vector<double> omega;
    for (int k = 0; k <= 90; ++k) omega.push_back(angularFrequency(1e-3 * std::pow(10.0, k / 10.0)));
    return omega;
}

// Each component within 1e-12 of its own exact value; a component that vanishes
// exactly (Re of a CPE with n = 1, whose cos(n pi / 2) is one rounding of pi away
// from 0) within a few roundings of the modulus.
void expectExact(const Impedance& z, const Exact& exact, double omega, const char* evaluator)
{
    const long double re = exact.real(), x = -exact.imag(), modulus = std::abs(exact);
    EXPECT_LE(std::fabs(z.re - re), 1e-12L * std::fabs(re) + 1e-15L * modulus)
        << evaluator << " Re at omega " << omega << ": " << z.re << " vs " << static_cast<double>(re);
    EXPECT_LE(std::fabs(z.x - x), 1e-12L * std::fabs(x) + 1e-15L * modulus)
        << evaluator << " X at omega " << omega << ": " << z.x << " vs " << static_cast<double>(x);
}

class ElementImpedance : public testing::TestWithParam<ElementCase> {};

TEST_P(ElementImpedance, AgreesWithItsExactFormulaInBothEvaluators)
{
    const ElementCase& c = GetParam();
    // The U-parameter count is the row's own; the other kinds ignore it.
    const EvaluationPlan plan = compilePlan(c.expression, c.parameters.size());
    ASSERT_EQ(plan.parameterCount, c.parameters.size());
    PlainEvaluator plain(plan, &kVoigtFormulas);
    GuardedEvaluator guarded(plan, &kVoigtFormulas);
    for (double omega : angularGrid()) {
        const Exact exact = c.exact(c.parameters, omega);
        const auto p = plain.evaluate(c.parameters, omega);
        ASSERT_TRUE(p);
        expectExact(*p, exact, omega, "plain");
        Parameters copy = c.parameters;
        const auto g = guarded.evaluate(copy, omega);
        ASSERT_TRUE(g);
        expectExact(*g, exact, omega, "guarded");
    }
}

// s = Wsc sqrt(2 w) runs over 1e-3 ... 1e4 in the finite-length Warburg rows, and
// w / Kg over 6e-6 ... 6e7 in the Gerischer rows.
const ElementCase kElements[] = {
    {"Capacitor", "C1", {2e-5}, capacitor},
    {"Resistor", "R1", {1000}, resistor},
    {"Warburg", "W1", {5000}, warburg},
    {"CpeTypical", "P1", {2e-5, 0.8}, constantPhase},
    {"CpeAsCapacitor", "P1", {1e-5, 1}, constantPhase},
    {"CpeAsResistor", "P1", {1e-3, 0}, constantPhase},
    {"CpeInductive", "P1", {3e-4, -0.6}, constantPhase},
    {"Inductor", "L1", {1e-5}, inductor},
    {"WarburgShortLong", "D1", {5000, 10}, warburgShort},
    {"WarburgShortMedium", "D1", {5000, 0.5}, warburgShort},
    {"WarburgShortThin", "D1", {100, 0.01}, warburgShort},
    {"WarburgOpenLong", "A1", {5000, 10}, warburgOpen},
    {"WarburgOpenMedium", "A1", {5000, 0.5}, warburgOpen},
    {"WarburgOpenThin", "A1", {100, 0.01}, warburgOpen},
    {"GerischerSlowReaction", "G1", {1, 0.25}, gerischer},
    {"GerischerFastReaction", "G1", {0.5, 1000}, gerischer},
    {"GerischerWithoutReaction", "G1", {2, 0}, gerischer},
    {"UserDefinedVoigt", "U1", {100, 1e-3}, voigt},
};
INSTANTIATE_TEST_SUITE_P(Catalogue, ElementImpedance, testing::ValuesIn(kElements),
                         [](const auto& info) { return std::string(info.param.name); });

// The finite-length Warburg elements change their way of computing at s = 1 and
// had a shortcut at s = 5: on either side of both the impedance is the same.
TEST(FiniteWarburg, IsContinuousWhereItsFormsMeet)
{
    for (const char* expression : {"D1", "A1"}) {
        const EvaluationPlan plan = compilePlan(expression, 1);
        PlainEvaluator plain(plan);
        for (double s : {1.0, 5.0}) {
            // s = Wsc sqrt(2 w) with Wsc = 1.
            const double below = std::nextafter(s, 0.0), above = std::nextafter(s, 10.0);
            const auto a = plain.evaluate(Parameters{100, 1}, below * below / 2);
            const auto b = plain.evaluate(Parameters{100, 1}, above * above / 2);
            ASSERT_TRUE(a && b);
            EXPECT_NEAR(a->re, b->re, 1e-12 * std::fabs(a->re)) << expression << " s " << s;
            EXPECT_NEAR(a->x, b->x, 1e-12 * std::fabs(a->x)) << expression << " s " << s;
        }
    }
}

}  // namespace
}  // namespace quorv
