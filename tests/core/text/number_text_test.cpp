/*
 * Tests the number text helpers. It covers strict parsing with parseReal and parseInteger,
 * half-to-even rounding, the short and fixed 23-character output formats, and NumberTokenReader.
 * The reader reads numeric tokens and lines from one text in sequence, counts lines as it goes,
 * and reads missing numbers at the end as zero.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "support/error.h"
#include "text/number_format.h"
#include "text/number_parse.h"
#include "text/number_tokens.h"

namespace quorv {
namespace {

struct RealCase {
    const char* name;
    const char* text;
    // nullopt means the text must be rejected.
    std::optional<double> expected;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class ParseRealTest : public testing::TestWithParam<RealCase> {};

TEST_P(ParseRealTest, ConvertsStrictly)
{
    const RealCase& c = GetParam();
    auto value = parseReal(c.text);
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *c.expected);
    }
}

// Leading blanks are accepted, but a leading tab or trailing blank is not. Underflow reads as 0,
// while overflow and "inf" are rejected.
const RealCase kRealCases[] = {
    {"Plain", "1000", 1000.0},
    {"Fraction", "0.00002", 0.00002},
    {"LeadingBlanks", "   2.5", 2.5},
    {"Signs", "-1.5e-3", -1.5e-3},
    {"PlusSign", "+7", 7.0},
    {"CapitalExponent", "2E+05", 2e5},
    {"NoIntegerPart", ".5", 0.5},
    {"NoFraction", "5.", 5.0},
    {"Underflow", "1e-400", 0.0},
    {"TrailingBlank", "1 ", std::nullopt},
    {"Comma", "1,5", std::nullopt},
    {"Empty", "", std::nullopt},
    {"SignOnly", "-", std::nullopt},
    {"ExponentWithoutDigits", "1e", std::nullopt},
    {"TrailingLetter", "0.5x", std::nullopt},
    {"Overflow", "1e400", std::nullopt},
    {"Infinity", "inf", std::nullopt},
    {"LeadingTab", "\t1", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Table, ParseRealTest, testing::ValuesIn(kRealCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseReal, HonoursTheCallersDecimalSeparator)
{
    // The given separator replaces the point, so "1.5" is rejected with a comma.
    EXPECT_DOUBLE_EQ(*parseReal("1,5", ','), 1.5);
    EXPECT_FALSE(parseReal("1.5", ','));
}

TEST(ParseInteger, AcceptsOnlyWholeNumbersInRange)
{
    EXPECT_EQ(parseInteger("101"), 101);
    EXPECT_EQ(parseInteger("  -3"), -3);
    // The whole int range is accepted. -2147483648 is written as -2147483647 - 1 because the
    // literal 2147483648 does not fit in an int, and that value is rejected as text.
    EXPECT_EQ(parseInteger("2147483647"), 2147483647);
    EXPECT_EQ(parseInteger("-2147483648"), -2147483647 - 1);
    for (const char* bad : {"2147483648", "1.0", "1e3", "12 ", "", "x1", "--1"}) EXPECT_FALSE(parseInteger(bad)) << bad;
}

TEST(RoundHalfEven, TiesGoToEven)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    // -2.5 goes to the even -2, and -0.6 goes to the nearest integer, -1. NaN raises Error.
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    EXPECT_EQ(roundHalfEven(-0.6), -1);
    EXPECT_THROW(roundHalfEven(std::nan("")), Error);
}

struct ShortCase {
    const char* name;
    double value;
    const char* expected;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class FormatShortTest : public testing::TestWithParam<ShortCase> {};

TEST_P(FormatShortTest, Formats) { EXPECT_EQ(formatShort(GetParam().value), GetParam().expected); }

// Shows five significant digits with trailing zeros dropped. Fixed notation covers 0.0001 up to
// 99999, and other values use E with at least two exponent digits. 99999.7 rounds to 100000 and so
// is written as 1E05.
const ShortCase kShortCases[] = {
    {"Zero", 0.0, "0"},
    {"Integer", 42.0, "42"},
    {"FiveDigits", 3.14159265, "3.1416"},
    {"TrailingZerosRemoved", 1.5, "1.5"},
    {"SmallestFixed", 0.0001, "0.0001"},
    {"BelowFixed", 0.00001234567, "1.2346E-05"},
    {"LargestFixed", 99999.0, "99999"},
    {"RoundsIntoScientific", 99999.7, "1E05"},
    {"Large", 123456789.0, "1.2346E08"},
    {"Negative", -0.012345678, "-0.012346"},
    {"ThreeDigitExponent", 1.5e-123, "1.5E-123"},
};
INSTANTIATE_TEST_SUITE_P(Table, FormatShortTest, testing::ValuesIn(kShortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatShort, UsesTheGivenSeparator) { EXPECT_EQ(formatShort(1.25, ','), "1,25"); }

TEST(FormatFixed23, HasTheFileLayout)
{
    // 23 characters: a sign or blank, one digit, a point, 14 digits, E, the exponent sign and four
    // exponent digits.
    EXPECT_EQ(formatFixed23(100.0), " 1.00000000000000E+0002");
    EXPECT_EQ(formatFixed23(-2.5e-7), "-2.50000000000000E-0007");
    EXPECT_EQ(formatFixed23(0.0), " 0.00000000000000E+0000");
    EXPECT_EQ(formatFixed23(1.7976931348623157e308), " 1.79769313486232E+0308");
    EXPECT_EQ(formatFixed23(123.456).size(), 23u);
}

TEST(NumberTokenReader, ReadsTokensAcrossSeparatorsAndLines)
{
    NumberTokenReader reader("  3\r\n\r\n1.5\t-2e3 x\n");
    EXPECT_EQ(reader.readInteger(), 3);
    EXPECT_DOUBLE_EQ(reader.readReal(), 1.5);
    EXPECT_DOUBLE_EQ(reader.readReal(), -2000.0);
    EXPECT_EQ(reader.lineNumber(), 3u);
    EXPECT_THROW(reader.readReal(), Error);
}

TEST(NumberTokenReader, MissingNumbersAtTheEndReadAsZero)
{
    NumberTokenReader reader("7\n");
    EXPECT_DOUBLE_EQ(reader.readReal(), 7.0);
    // Past the end, missing reals and integers read as 0 instead of throwing.
    EXPECT_DOUBLE_EQ(reader.readReal(), 0.0);
    EXPECT_EQ(reader.readInteger(), 0);
}

TEST(NumberTokenReader, RejectsCommasAndFractionalCounts)
{
    EXPECT_THROW(NumberTokenReader("1,5").readReal(), Error);
    EXPECT_THROW(NumberTokenReader("2.0").readInteger(), Error);
    EXPECT_THROW(NumberTokenReader("-").readReal(), Error);
}

TEST(NumberTokenReader, CutsTokensAtSixtyFourCharacters)
{
    // A token is cut after 64 characters, so 64 ones followed by "23" read as two numbers.
    std::string longToken(64, '1');
    const std::string text = longToken + "23";
    NumberTokenReader reader(text);
    EXPECT_DOUBLE_EQ(reader.readReal(), std::stod(longToken));
    EXPECT_DOUBLE_EQ(reader.readReal(), 23.0);
}

TEST(NumberTokenReader, ReadsLinesAndScannedLines)
{
    // readLine keeps trailing blanks and drops the CR. readScannedLine skips the empty line and
    // the leading blanks and tab. At the end, readLine returns an empty string.
    NumberTokenReader reader("first line \r\n\n   \t second\nthird");
    EXPECT_EQ(reader.readLine(), "first line ");
    EXPECT_EQ(reader.readScannedLine(), "second");
    EXPECT_EQ(reader.readLine(), "third");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "");
}

}  // namespace
}  // namespace quorv
