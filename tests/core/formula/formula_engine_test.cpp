/*
 * Checks the formula engine by passing typed formulas through translateFormula and then through
 * both the rewriting FormulaEngine and the CompiledFormula replay, using evaluateBoth, which also
 * demands that the two agree in fault and in bits. A parameterised table of EvalCase rows gives
 * each formula its parameters, its frequency w, the expected fault and, when there is no fault, an
 * exact value or an absolute tolerance. Separate tests cover operations that throw Error instead
 * of returning a fault, and the rule that the first failure met from the end decides the result.
 * Others cover the limit of a thousand result slots, very deep grouping, and whether two engines
 * keep separate parameters and frequency.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/formula_engine.h"
#include "formula/formula_translate.h"
#include "formula_test_support.h"
#include "support/constants.h"
#include "support/error.h"

namespace quorv {
namespace {

using testing_support::evaluateBoth;
using Fault = FormulaFault;

// One row of the value table. Rows that expect a fault give only the first five fields and leave
// expected and tolerance at their defaults.
struct EvalCase {
    const char* name;
    const char* formula;  // as typed (translated by the test)
    std::vector<double> params;
    double w;
    Fault fault;  // None: the value below is expected
    long double expected = 0.0L;
    long double tolerance = 0.0L;  // absolute; 0 asks for the exact value
};

// Lets gtest print a case by its name in failure messages and test listings instead of dumping the
// struct's bytes.
void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.name; }

class FormulaValueTest : public testing::TestWithParam<EvalCase> {};

TEST_P(FormulaValueTest, RewritingAndReplayGiveTheValue)
{
    const EvalCase& c = GetParam();
    // evaluateBoth has already recorded a failure if rewriting and replay differ in fault or in
    // bits; r is the rewritten result.
    FormulaResult r = evaluateBoth(c.formula, c.params, c.w);
    ASSERT_EQ(static_cast<int>(r.fault), static_cast<int>(c.fault)) << c.formula;
    // When a fault is expected the value carries no meaning, so it is not checked.
    if (c.fault != Fault::None) return;
    // A zero tolerance compares the long doubles exactly; for example "2^3^2" must give exactly
    // 512.
    if (c.tolerance == 0.0L) {
        EXPECT_EQ(r.value, c.expected) << c.formula << " gives " << static_cast<double>(r.value);
    } else {
        // The values are cast to double before comparing. A tolerance below the spacing of doubles
        // near the value, such as 1e-18 for tanh(1) near 0.76, therefore amounts to asking for
        // equal doubles.
        EXPECT_NEAR(static_cast<double>(r.value), static_cast<double>(c.expected), static_cast<double>(c.tolerance))
            << c.formula;
    }
}

// The magnitude of the results that cosh and sinh of ±10000 are expected to be capped at. sinh
// keeps the argument's sign and cosh is positive for both signs.
const long double kCoshCap = 4.930701869064330E+4329L;

// Values worked out by hand from the rewriting rules; where named operands take
// part in an operation their 15-digit values are what the arithmetic sees.
const EvalCase kValueCases[] = {
    // Grouping and signs of the operator passes.
    {"PowerFromTheRight", "2^3^2", {}, 0, Fault::None, 512},
    {"DivisionFromTheLeft", "8/4/2", {}, 0, Fault::None, 1},
    {"DivisionChainOfParameters", "P1/P2/w", {12, 3}, 2, Fault::None, 2},
    {"QuotientThenProduct", "8/4*2", {}, 0, Fault::None, 4},
    {"ProductThenQuotients", "3*-8/4/2", {}, 0, Fault::None, -3},
    {"QuotientsAroundProduct", "36/3*4/2", {}, 0, Fault::None, 24},
    {"LeadingMinusBelongsToBase", "-2^2", {}, 0, Fault::None, 4},
    {"MinusAfterOperatorBelongsToBase", "3*-2^2", {}, 0, Fault::None, 12},
    {"NegativeExponent", "2^-1", {}, 0, Fault::None, 0.5},
    {"NegativeRightOperand", "2*-3", {}, 0, Fault::None, -6},
    {"DoubleMinusRemovedFromRightOperand", "2*--3", {}, 0, Fault::None, 6},
    {"MinusPlusLosesPlus", "2*-+3", {}, 0, Fault::None, -6},
    {"DifferencesLeftToRight", "5-3-1", {}, 0, Fault::None, 1},
    {"DifferenceThenSum", "5-3+1", {}, 0, Fault::None, 3},
    {"SignPairsNormalised", "5--3+-1-+1", {}, 0, Fault::None, 6},
    {"LeadingPlusDropped", "+5", {}, 0, Fault::None, 5},
    {"MinusOfAGroup", "-(2*3)", {}, 0, Fault::None, -6},
    {"NegativeGroupAsExponent", "2^(-1)", {}, 0, Fault::None, 0.5},
    {"NegativeGroupSubtracted", "3-(-2)", {}, 0, Fault::None, 5},
    {"NestedGroups", "((1+2)*(3+4))/7", {}, 0, Fault::None, 3},
    {"GroupAsBaseKeepsItsSign", "(-2)^2", {}, 0, Fault::None, 4},
    // Parameters, w and pi.
    {"PowerLaw", "P1*w^P2", {2, 0.5}, 100, Fault::None, 20},
    {"ParameterDifferences", "P1-P2-P3", {10, 3, 2}, 0, Fault::None, 5},
    {"ParameterDifferenceAndSum", "P1-P2+P3", {10, 3, 2}, 0, Fault::None, 9},
    {"SingleFrequency", "w", {}, 0.1, Fault::None, 0.1},
    {"SingleCapitalFrequency", "W", {}, 0.1, Fault::None, 0.1},
    {"SingleParameter", "P2", {1, 1.0 / 3}, 0, Fault::None, 1.0 / 3},
    {"SingleNegativeParameter", "-P1", {1.0 / 3}, 0, Fault::None, -1.0 / 3},
    {"SingleNumber", "2.5", {}, 0, Fault::None, 2.5},
    {"PiAlone", "pi", {}, 0, Fault::None, kPi},
    // The 15-digit passage: P1 = 1/3 enters the product as 0.333333333333333.
    {"ParameterRoundedInOperation", "P1*3", {1.0 / 3}, 0, Fault::None, 0.333333333333333L * 3},
    {"ParameterRoundedInSum", "P1+0", {1.0 / 3}, 0, Fault::None, 0.333333333333333L},
    {"GroupOfOneOperandNotRounded", "(P1)", {1.0 / 3}, 0, Fault::None, 1.0 / 3},
    {"PiRoundedInOperation", "pi*1", {}, 0, Fault::None, 3.14159265358979L},
    {"FrequencyRoundedInOperation", "w*1", {}, 0.1, Fault::None, 0.1L},
    {"ResultRoundedInOperation", "(P1*3)/3", {1.0 / 3}, 0, Fault::None, 0.999999999999999L / 3},
    {"WrittenNumberNotRounded", "0.1234567890123456789*1", {}, 0, Fault::None, 0.1234567890123456789L},
    // Numbers with exponents.
    {"ExponentWithMinus", "2.5E-3*P1", {2}, 0, Fault::None, 2 * 2.5E-3L},
    {"ExponentThenDifference", "1E-3-1", {}, 0, Fault::None, 1E-3L - 1},
    {"ExponentWithPlusIsNoNumber", "2.5E+3*P1", {2}, 0, Fault::Operand},
    {"LowerCaseExponentIsNoNumber", "2.5e-3*P1", {2}, 0, Fault::Operand},
    {"NumberBeyondExtendedRange", "1E5000", {}, 0, Fault::Operand},
    {"NumberBelowExtendedRange", "1E-5000*2", {}, 0, Fault::None, 0},
    // Functions and their guards.
    {"SineOfZero", "sin(w)", {}, 0, Fault::None, 0},
    {"ArgumentTakenExactly", "sin(w)", {}, 0.1, Fault::None, std::sin(static_cast<long double>(0.1))},
    {"TanhSaturates", "tanh(25)", {}, 0, Fault::None, 1},
    {"TanhSaturatesNegative", "tanh(-25)", {}, 0, Fault::None, -1},
    {"TanhFromExponentials", "tanh(1)", {}, 0, Fault::None, std::tanh(1.0L), 1e-18L},
    {"TanhOfTinyIsZero", "tanh(1E-13)", {}, 0, Fault::None, 0},
    {"CoshCapped", "cosh(10000)", {}, 0, Fault::None, kCoshCap},
    {"SinhCappedWithSign", "sinh(-10000)", {}, 0, Fault::None, -kCoshCap},
    {"CoshCappedPositiveForNegative", "cosh(-10000)", {}, 0, Fault::None, kCoshCap},
    {"CoshOfTinyIsOne", "cosh(1E-13)", {}, 0, Fault::None, 1},
    {"CotnhSaturates", "cotnh(30)", {}, 0, Fault::None, 1},
    {"CotnhOfZero", "cotnh(0)", {}, 0, Fault::Guard},
    {"CotnhOfTinyDividesByZero", "cotnh(1E-13)", {}, 0, Fault::DivisionByZero},
    {"LnOfZero", "ln(0)", {}, 0, Fault::Guard},
    {"LogOfNegative", "log(-1)", {}, 0, Fault::Guard},
    {"DecimalLog", "log(100)", {}, 0, Fault::None, 2},
    {"TanOfHalfPi", "tan(arcsn(1))", {}, 0, Fault::Guard},
    {"CotnOfPi", "cotn(arccn(-1))", {}, 0, Fault::Guard},
    // cot(pi/2) = 0 is finite, but the guard rejects pi/2 all the same.
    {"CotnOfHalfPi", "cotn(arcsn(1))", {}, 0, Fault::Guard},
    {"CotnOfZero", "cotn(0)", {}, 0, Fault::Guard},
    {"ExpAndLn", "exp(ln(2))", {}, 0, Fault::None, 2, 1e-18L},
    {"InnerAndLaterCalls", "cos(0)+sin(0)*exp(0)", {}, 0, Fault::None, 1},
    // pi/4 and pi/2 enter the products with 15 digits, the products the difference.
    {"ArcFunctions",
     "arctn(1)*4-arcsn(1)*2-arccn(1)",
     {},
     0,
     Fault::None,
     3.14159265358979L - 3.1415926535898L,
     1e-25L},
    // Arithmetic formula errors.
    {"DivisionByZero", "1/0", {}, 0, Fault::DivisionByZero},
    {"ZeroByZero", "P1/P2", {0, 0}, 0, Fault::DivisionByZero},
    {"ZeroToNegativePower", "0^-1", {}, 0, Fault::DivisionByZero},
    {"ProductOverflow", "1E4000*1E4000", {}, 0, Fault::Overflow},
    {"SumOverflow", "1E4932+1E4932", {}, 0, Fault::Overflow},
    {"ExpOverflow", "exp(20000)", {}, 0, Fault::Overflow},
    // Syntax and operands.
    {"LetterWithoutParenthesis", "sin w", {}, 0, Fault::Syntax},
    {"NameAlone", "ln", {}, 0, Fault::Syntax},
    {"UnclosedGroup", "(1+2", {}, 0, Fault::Syntax},
    {"UnopenedGroup", "1+2)", {}, 0, Fault::Syntax},
    {"UnclosedCall", "sin(1", {}, 0, Fault::Syntax},
    {"NumberBeforeGroup", "2(3)", {}, 0, Fault::Syntax},
    {"GroupAfterGroup", "(2)(3)", {}, 0, Fault::Syntax},
    {"NumberAfterCall", "sin(w)2", {}, 0, Fault::Syntax},
    {"GroupAfterExponent", "1E-(3)", {}, 0, Fault::Syntax},
    {"TypedResultToken", "z1", {}, 0, Fault::Syntax},
    {"ParameterBeyondK", "P3", {1, 2}, 0, Fault::Operand},
    {"ParameterZero", "P0*1", {1}, 0, Fault::Operand},
    {"ParameterWithoutNumber", "P*1", {1}, 0, Fault::Operand},
    {"UnknownLetter", "x*2", {}, 0, Fault::Operand},
    {"Juxtaposition", "2w", {}, 0.5, Fault::Operand},
    {"EmptyFormula", "", {}, 0, Fault::Operand},
    {"EmptyGroup", "()", {}, 0, Fault::Operand},
    {"TrailingOperator", "2*", {}, 0, Fault::Operand},
    {"PlusAfterOperator", "2*+3", {}, 0, Fault::Operand},
    {"ParameterWithParameterIndexSuffix", "P1E-3*2", {1}, 0, Fault::Operand},
    {"NotFiniteParameter", "P1*2", {INFINITY}, 0, Fault::Operand},
};
// Each table row becomes its own test named by its name field, so names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FormulaValueTest, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Invalid operations end the command with the generic error, in both forms.
class FormulaInvalidOperationTest : public testing::TestWithParam<const char*> {};

// Both evaluation forms must throw Error rather than return a fault. P1 is -8 in both, so "P1^0.5"
// and "(-8)^(1/3)" both raise a negative base to a fractional power, while arcsn(2) and
// arccn(-1.5) take arguments outside [-1, 1].
TEST_P(FormulaInvalidOperationTest, Raises)
{
    // The formula is translated once, and the same letters feed both the engine and the compiled
    // form.
    std::string translated = translateFormula(GetParam());
    FormulaEngine engine;
    // The engine reads P1 from state set beforehand, while CompiledFormula receives the parameters
    // and the frequency with each evaluate call.
    engine.setParameters(std::vector<double>{-8});
    EXPECT_THROW(engine.evaluateFormula(translated), Error);
    EXPECT_THROW(CompiledFormula(translated).evaluate(std::vector<double>{-8}, 1), Error);
}

INSTANTIATE_TEST_SUITE_P(Table, FormulaInvalidOperationTest,
                         testing::Values("arcsn(2)", "arccn(-1.5)", "P1^0.5", "(-8)^(1/3)",
                                         // The raising call comes first from the end, before the error of ln(0).
                                         "ln(0)+arcsn(2)"));

// The first case of the raising table with its terms swapped: ln(0) is now met first from the end,
// so the result is the Guard fault and nothing throws.
TEST(FormulaEngine, TheFirstFailureFromTheEndDecides)
{
    // Scanning from the end meets ln(0) first: a formula error, not a raised fault.
    EXPECT_EQ(evaluateBoth("arcsn(2)+ln(0)", {}, 0).fault, Fault::Guard);
}

// A "1" followed by a thousand "*1" still evaluates, and one more "*1" gives TooManyResults, so
// the limit sits exactly at that count.
TEST(FormulaEngine, AThousandResultSlotsAreTheLimit)
{
    std::string thousand = "1";
    for (int i = 0; i < 1000; ++i) thousand += "*1";
    EXPECT_TRUE(evaluateBoth(thousand, {}, 0).ok());
    EXPECT_EQ(evaluateBoth(thousand + "*1", {}, 0).fault, Fault::TooManyResults);
    // A sum of many terms fills one slot.
    std::string terms = "1";
    for (int i = 0; i < 3000; ++i) terms += "+1";
    // 3001 ones form a single sum, and the total must come out as exactly 3001.
    FormulaResult sum = evaluateBoth(terms, {}, 0);
    ASSERT_TRUE(sum.ok());
    EXPECT_EQ(sum.value, 3001);
}

// Twenty thousand nested parentheses around w must still evaluate, and the result must equal w
// exactly: a group of one operand is not rounded, and 0.25 is exact anyway.
TEST(FormulaEngine, DeepGroupsAreBounded)
{
    std::string text = std::string(20000, '(') + "w" + std::string(20000, ')');
    FormulaResult r = evaluateBoth(text, {}, 0.25);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, 0.25L);
}

// Two engines get different parameters and frequencies and are evaluated in turn: a gives 2*10 =
// 20 and b gives 5*100 = 500.
TEST(FormulaEngine, EnginesKeepTheirOwnState)
{
    FormulaEngine a, b;
    a.setParameters(std::vector<double>{2});
    b.setParameters(std::vector<double>{5});
    a.setFrequency(10);
    b.setFrequency(100);
    EXPECT_EQ(a.evaluateFormula("P1*w").value, 20);
    EXPECT_EQ(b.evaluateFormula("P1*w").value, 500);
    // Evaluating a again after b shows that b's setters and evaluation left a's state unchanged.
    EXPECT_EQ(a.evaluateFormula("P1*w").value, 20);
}

}  // namespace
}  // namespace quorv
