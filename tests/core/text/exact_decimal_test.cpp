/*
 * Tests ExactDecimal, which keeps typed decimal text exactly. It parses with the same grammar as
 * parseReal and compares factor*|value| with an integer exactly. It also rounds integer*value and
 * integer/value half to even on the decimal as typed, where binary doubles could fall on the wrong
 * side of a tie.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/error.h"
#include "text/exact_decimal.h"

namespace quorv {
namespace {

TEST(ExactDecimal, ReadsWhatParseRealReads)
{
    // Accepts 1e-400, which stays nonzero as a decimal even though a double would underflow to 0.
    for (const char* text : {"0.7", "  0.7", "+0.70", "-7e-1", "700E-3", "0", "-0.0", "1e-400", ".5", "5."}) {
        auto d = ExactDecimal::parse(text);
        ASSERT_TRUE(d) << text;
    }
    // Rejects a trailing blank, a comma, a bare exponent or sign, hex notation and 1e400.
    for (const char* text : {"", " ", "0,7", "0.7 ", "1e", "e3", "-", "1e400", "0x1p-1"})
        EXPECT_FALSE(ExactDecimal::parse(text)) << text;
    EXPECT_EQ(ExactDecimal::of("-7e-1").toDouble(), -0.7);
    EXPECT_TRUE(ExactDecimal::of("-7e-1").negative());
    // -0.0 counts as zero and not as negative.
    EXPECT_FALSE(ExactDecimal::of("-0.0").negative());
    EXPECT_TRUE(ExactDecimal::of("-0.0").isZero());
    EXPECT_FALSE(ExactDecimal::of("1e-400").isZero());
    // of() throws Error on text that parse() would reject with an empty result.
    EXPECT_THROW(ExactDecimal::of("0,7"), Error);
}

// factor * value against an integer, exactly: the sign of the difference.
struct CompareCase {
    const char* name;
    const char* value;
    uint64_t factor;
    uint64_t integer;
    int sign;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class ExactDecimalCompare : public testing::TestWithParam<CompareCase> {};

// For example, 90*0.7 is exactly 63 and gives 0. The 22-digit values just below and above need
// more precision than a double has.
TEST_P(ExactDecimalCompare, GivesTheSignOfTheDifference)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(ExactDecimal::of(c.value).compareScaled(c.factor, c.integer), c.sign);
}

// 62*0.288 = 17.856 is below 18 and 63*0.288 = 18.144 is above it. 1e17*1e-300 is below 1, and
// 4*|-0.5| = 2 ties.
const CompareCase kComparisons[] = {
    {"TieOfTheTypedDecimal", "0.7", 90, 63, 0},
    {"JustBelow", "0.6999999999999999999999", 90, 63, -1},
    {"JustAbove", "0.7000000000000000000001", 90, 63, 1},
    {"TrailingZerosAndExponent", "70.000e-2", 90, 63, 0},
    {"FewerDigitsBeforeThePoint", "0.288", 62, 18, -1},
    {"MoreDigitsBeforeThePoint", "0.288", 63, 18, 1},
    {"ZeroFactor", "5", 0, 0, 0},
    {"ZeroValue", "0", 7, 1, -1},
    {"AgainstZero", "1e-400", 1, 0, 1},
    {"HugeExponent", "1e300", 1, 18446744073709551615ull, 1},
    {"TinyExponent", "1e-300", 1000000000000000000ull / 10, 1, -1},
    {"SignIgnored", "-0.5", 4, 2, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, ExactDecimalCompare, testing::ValuesIn(kComparisons),
                         [](const auto& info) { return std::string(info.param.name); });

// Products and quotients rounded as the typed decimals, ties to even; in binary
// 45 * 0.7 is below 31.5 and 18 / 0.288 above 62.5.
struct RoundingCase {
    const char* name;
    const char* value;
    uint64_t integer;
    long long product;   // round(integer * value)
    long long quotient;  // round(integer / value)
};

void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

class ExactDecimalRounding : public testing::TestWithParam<RoundingCase> {};

// 45*0.7 = 31.5 rounds to the even 32, and 18/0.288 = 62.5 rounds to the even 62.
TEST_P(ExactDecimalRounding, TiesGoToEven)
{
    const RoundingCase& c = GetParam();
    const ExactDecimal d = ExactDecimal::of(c.value);
    EXPECT_EQ(roundHalfEvenProduct(c.integer, d), c.product);
    EXPECT_EQ(roundHalfEvenQuotient(c.integer, d), c.quotient);
}

// Ties round to even on the exact value, and values a hair off a tie round to the nearer side. A
// negative value gives the same result as its magnitude.
const RoundingCase kRoundings[] = {
    {"SeventyPerCentOf45", "0.7", 45, 32, 64},  // 31.5 -> 32; 64.29 -> 64
    {"HalfOf25", "0.5", 25, 12, 50},            // 12.5 -> 12
    {"HalfOf50", "0.5", 50, 25, 100},
    {"EighteenOver0288", "0.288", 18, 5, 62},  // 5.184 -> 5; 62.5 -> 62
    {"EighteenOver08", "0.8", 18, 14, 22},     // 14.4 -> 14; 22.5 -> 22
    {"EighteenOver07", "0.7", 18, 13, 26},     // 12.6 -> 13; 25.71 -> 26
    {"EighteenOver0001", "0.001", 18, 0, 18000},
    {"OddTie", "1.5", 1, 2, 1},  // 1.5 -> 2; 0.667 -> 1
    {"JustAboveATie", "0.70000000000000000001", 45, 32, 64},
    {"JustBelowATie", "0.69999999999999999999", 45, 31, 64},
    {"NegativeTakenAsMagnitude", "-0.7", 45, 32, 64},
};
INSTANTIATE_TEST_SUITE_P(Table, ExactDecimalRounding, testing::ValuesIn(kRoundings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExactDecimal, RoundingBeyondItsRangeRaises)
{
    // Division by zero raises Error, as do results too large to return: 18/1e-300 = 1.8e301 and
    // 1000*1e300 = 1e303.
    EXPECT_THROW(roundHalfEvenQuotient(18, ExactDecimal::of("0")), Error);
    EXPECT_THROW(roundHalfEvenQuotient(18, ExactDecimal::of("1e-300")), Error);
    EXPECT_THROW(roundHalfEvenProduct(1000, ExactDecimal::of("1e300")), Error);
}

}  // namespace
}  // namespace quorv
