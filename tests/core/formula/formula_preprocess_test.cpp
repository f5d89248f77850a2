/*
 * Tests the two steps that prepare a user element's formula texts. preprocessFormulas edits the
 * real and the negative-imaginary text in place and returns a message when the parameters the
 * texts use do not match the count k. translateFormula removes blanks and replaces the function
 * names and pi by single letters. Both steps are table-driven, with one named gtest case per row.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "formula/formula_preprocess.h"
#include "formula/formula_translate.h"

namespace quorv {
namespace {

// Inputs re, negIm and k, the texts expected after the call, and whether the misfit message is
// expected.
struct PreprocessCase {
    const char* name;
    const char* re;
    const char* negIm;
    int k;
    const char* reAfter;  // the texts as the edit fields show them afterwards
    const char* negImAfter;
    bool misfit;
};

void PrintTo(const PreprocessCase& c, std::ostream* os) { *os << c.name; }

class PreprocessTest : public testing::TestWithParam<PreprocessCase> {};

TEST_P(PreprocessTest, RewritesAndChecks)
{
    const PreprocessCase& c = GetParam();
    // Both strings are edited in place, so the test passes copies and compares them with the
    // expected texts afterwards.
    std::string re = c.re, negIm = c.negIm;
    std::optional<std::string> message = preprocessFormulas(re, negIm, c.k);
    EXPECT_EQ(re, c.reAfter);
    EXPECT_EQ(negIm, c.negImAfter);
    if (c.misfit) {
        ASSERT_TRUE(message.has_value());
        // The message names k in brackets; for example k = 3 gives "U[3]".
        EXPECT_EQ(*message, "Parser error: number of parameters misfit in U[" + std::to_string(c.k) + "]");
    } else {
        // The streamed text is built only when EXPECT_FALSE fails, and message then holds a value,
        // so the dereference is only reached in that case.
        EXPECT_FALSE(message.has_value()) << *message;
    }
}

// The rows show the rules. A minus before P or w gains "-1*", except the one before a final w. A
// lower-case p before a digit becomes P, but a final character stays as typed. Every P1 to Pk must
// appear in one of the two texts, none beyond k is allowed, and P0 or a bare P is a misfit. For
// example, P12 with k = 2 is a misfit, and P10 is not read as P1.
const PreprocessCase kPreprocessCases[] = {
    {"Defaults", "P1", "0", 1, "P1", "0", false},
    {"LowerCaseParameters", "p1+p2", "0", 2, "P1+P2", "0", false},
    {"LastCharacterStaysLowerCase", "P1*p", "0", 1, "P1*p", "0", false},
    {"MinusBeforeParameter", "-P1*w", "0", 1, "-1*P1*w", "0", false},
    {"MinusBeforeFrequency", "-w*P1", "0", 1, "-1*w*P1", "0", false},
    {"LastCharactersOfAGrownTextNotExamined", "-P1-P2", "0", 2, "-1*P1-P2", "0", false},
    {"MinusBeforeFinalFrequencyKept", "P1*-w", "0", 1, "P1*-w", "0", false},
    {"UnusedParameter", "P1", "0", 2, "P1", "0", true},
    {"ParameterBeyondK", "P1+P3", "P2", 2, "P1+P3", "P2", true},
    {"TwoDigitParameterBeyondK", "P1+P12", "P2", 2, "P1+P12", "P2", true},
    {"TwoDigitParametersWithinK", "P1+P2+P3+P4+P5+P6+P7+P8+P9+P10", "P11*P12", 12, "P1+P2+P3+P4+P5+P6+P7+P8+P9+P10",
     "P11*P12", false},
    {"TwoDigitParameterDoesNotStandForP1", "P2+P3+P4+P5+P6+P7+P8+P9+P10+P11", "P12", 12,
     "P2+P3+P4+P5+P6+P7+P8+P9+P10+P11", "P12", true},
    {"ParameterZero", "P1+P0", "0", 1, "P1+P0", "0", true},
    {"ParameterWithoutDigit", "P1*P+1", "0", 1, "P1*P+1", "0", true},
    {"ParametersFromBothTexts", "P1", "w*P2", 2, "P1", "w*P2", false},
    {"ExpPasses", "P1*exp(-w)", "0", 1, "P1*exp(-1*w)", "0", false},
    {"PiPasses", "P1*pi", "0", 1, "P1*pi", "0", false},
    {"CapitalPiIsMisfit", "P1*Pi", "0", 1, "P1*Pi", "0", true},
    {"NoParameterAllowedWithZeroCount", "1", "0", 0, "1", "0", false},
    {"MessageCarriesK", "P1", "0", 3, "P1", "0", true},
};
INSTANTIATE_TEST_SUITE_P(Table, PreprocessTest, testing::ValuesIn(kPreprocessCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TranslateCase {
    const char* name;
    const char* typed;
    const char* translated;
};

void PrintTo(const TranslateCase& c, std::ostream* os) { *os << c.name; }

class TranslateTest : public testing::TestWithParam<TranslateCase> {};

// Each translation must match its expected text exactly, with blanks removed and names replaced.
TEST_P(TranslateTest, ReplacesNamesByLetters) { EXPECT_EQ(translateFormula(GetParam().typed), GetParam().translated); }

// Translation is case-sensitive: only the lower-case names are replaced, so "SIN(w)" stays as
// typed.
const TranslateCase kTranslateCases[] = {
    {"Blanks", " P1 * w ", "P1*w"},
    {"Circular", "cos(w)+sin(w)+tan(w)+cotn(w)", "C(w)+S(w)+T(w)+N(w)"},
    {"Hyperbolic", "cosh(w)+sinh(w)+tanh(w)+cotnh(w)", "H(w)+M(w)+G(w)+B(w)"},
    {"Logarithms", "ln(w)+log(w)+exp(w)", "L(w)+D(w)+A(w)"},
    {"Arcs", "arctn(w)+arcsn(w)+arccn(w)", "O(w)+F(w)+J(w)"},
    {"Pi", "2*pi", "2*i"},
    {"Nested", "exp(ln(sinh(w)))", "A(L(M(w)))"},
    {"CaseSensitive", "SIN(w)", "SIN(w)"},
};
INSTANTIATE_TEST_SUITE_P(Table, TranslateTest, testing::ValuesIn(kTranslateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorv
