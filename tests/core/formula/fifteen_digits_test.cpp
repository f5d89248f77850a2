#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "formula/fifteen_digits.h"

namespace quorv {
namespace {

long double throughPrintf(long double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.14Le", x);
    return std::strtold(text, nullptr);
}

TEST(FifteenDigits, KnownValues)
{
    EXPECT_EQ(roundTo15Digits(1.0L / 3), 0.333333333333333L);
    EXPECT_EQ(roundTo15Digits(-2.0L / 3), -0.666666666666667L);
    EXPECT_EQ(roundTo15Digits(0.0L), 0.0L);
    EXPECT_EQ(roundTo15Digits(9.9999999999999999e20L), 1e21L);  // the rounding carries into a new digit
}

// Exact ties of the decimal rounding go to the even digit, as printf rounds them.
TEST(FifteenDigits, TiesToEven)
{
    for (long double x : {1234567890123455.0L, 1234567890123445.0L, 123456789012345.5L, 12345678901234.25L,
                          12345678901234.75L, 999999999999999.5L}) {
        EXPECT_EQ(roundTo15Digits(x), throughPrintf(x)) << static_cast<double>(x);
    }
}

// The integer fast path against the decimal text, over the whole extended range
// and densely over the range the fast path covers.
TEST(FifteenDigits, MatchesTheDecimalText)
{
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 200000; ++i) {
        long double significand = std::ldexp(static_cast<long double>(random() | (1ULL << 63)), -64);
        int exponent =
            i % 10 == 0 ? static_cast<int>(random() % 32000) - 16000 : static_cast<int>(random() % 240) - 120;
        long double x = std::ldexp(significand, exponent) * ((random() & 1) ? -1 : 1);
        long double expected = roundTo15DigitsByText(x);
        ASSERT_EQ(roundTo15Digits(x), expected) << std::hexfloat << static_cast<double>(x);
        ASSERT_EQ(expected, throughPrintf(x));
    }
}

}  // namespace
}  // namespace quorv
