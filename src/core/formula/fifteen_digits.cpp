#include "formula/fifteen_digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quorv {
namespace {

// The exact path needs the x86 extended format: a 64-bit significand.
constexpr bool kExactPath = std::numeric_limits<long double>::digits == 64;

using Wide = unsigned __int128;

// 5^0 ... 5^27; 5^27 is the largest power that fits in 63 bits.
constexpr int kMaxPower = 27;
constexpr auto kPowersOf5 = [] {
    struct Table {
        uint64_t v[kMaxPower + 1];
    } t{};
    t.v[0] = 1;
    for (int i = 1; i <= kMaxPower; ++i) t.v[i] = t.v[i - 1] * 5;
    return t;
}();

constexpr uint64_t kLowestDigits = 100000000000000ULL;   // 10^14
constexpr uint64_t kBeyondDigits = 1000000000000000ULL;  // 10^15

// The x86 extended format: an explicit 64-bit significand, then sign and biased exponent.
constexpr int kExponentBias = 16383;

void splitExtended(long double x, uint64_t& significand, int& exponent)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &x, sizeof bytes);
    std::memcpy(&significand, bytes, 8);
    uint16_t signAndExponent;
    std::memcpy(&signAndExponent, bytes + 8, 2);
    exponent = (signAndExponent & 0x7fff) - kExponentBias - 63;  // x = significand * 2^exponent
}

long double joinExtended(uint64_t significand, int exponent)
{
    // Normalised significand (top bit set) and an exponent well inside the range.
    uint16_t biased = static_cast<uint16_t>(exponent + 63 + kExponentBias);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &biased, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

int bitLength(Wide v)
{
    uint64_t high = static_cast<uint64_t>(v >> 64), low = static_cast<uint64_t>(v);
    if (high) return 128 - __builtin_clzll(high);
    return low ? 64 - __builtin_clzll(low) : 0;
}

// The extended value nearest to (v + a positive fraction when sticky) * 2^exponent,
// ties to even. v has at least 65 bits whenever sticky is set.
long double nearestExtended(Wide v, bool sticky, int exponent)
{
    int length = bitLength(v);
    if (length <= 64) {
        int up = 64 - length;  // normalise: the top bit of the significand is set
        return joinExtended(static_cast<uint64_t>(v) << up, exponent - up);
    }
    int shift = length - 64;
    uint64_t significand = static_cast<uint64_t>(v >> shift);
    Wide rest = v & ((Wide(1) << shift) - 1);
    Wide half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (sticky || (significand & 1)))) {
        if (++significand == 0) {
            significand = uint64_t(1) << 63;
            ++shift;
        }
    }
    return joinExtended(significand, exponent + shift);
}

// |x| = m * 2^q divided by 10^s as an integer quotient rounded to even; false when
// the operands would not fit the 128-bit arithmetic.
bool scaledDigits(uint64_t m, int q, int s, Wide& digits)
{
    if (s < -kMaxPower || s > kMaxPower) return false;
    Wide numerator = m, denominator = 1;
    int t = q - s;  // the power of two left beside the power of 5
    if (s <= 0)
        numerator *= kPowersOf5.v[-s];
    else
        denominator = kPowersOf5.v[s];
    if (t >= 0) {
        if (bitLength(numerator) + t > 127) return false;
        numerator <<= t;
    } else {
        if (bitLength(denominator) - t > 127) return false;
        denominator <<= -t;
    }
    Wide quotient, rest;
    if (s <= 0) {  // the denominator is a power of two: shift instead of dividing
        int shift = t < 0 ? -t : 0;
        quotient = numerator >> shift;
        rest = numerator & (denominator - 1);
    } else {
        quotient = numerator / denominator;
        rest = numerator % denominator;
    }
    Wide other = denominator - rest;
    if (rest > other || (rest == other && (quotient & 1))) ++quotient;
    digits = quotient;
    return true;
}

// The 15 significant digits D of |x| = m * 2^q and their power s (|x| ~ D * 10^s).
bool decimalDigits(uint64_t m, int q, uint64_t& digits, int& s)
{
    // floor(log10 |x|) estimated from the binary exponent (78913 / 2^18 ~ log10 2).
    int e10 = ((q + 63) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        s = e10 - 14;
        Wide d;
        if (!scaledDigits(m, q, s, d)) return false;
        // The exponent estimate may be one off near a power of ten; the rounded
        // quotient may reach 10^15 only by the carry of the rounding.
        if (d < kLowestDigits)
            --e10;
        else if (d > kBeyondDigits)
            ++e10;
        else {
            digits = static_cast<uint64_t>(d);
            return true;
        }
    }
    return false;
}

// The extended value nearest to digits * 10^s.
long double fromDecimal(uint64_t digits, int s)
{
    if (s >= 0) return nearestExtended(Wide(digits) * kPowersOf5.v[s], false, s);
    int p = -s;
    Wide five = kPowersOf5.v[p];
    int shift = 65 + bitLength(five) - bitLength(digits);  // the quotient gets 65 or 66 bits
    Wide numerator = Wide(digits) << shift;
    return nearestExtended(numerator / five, numerator % five != 0, -shift - p);
}

bool roundExactly(long double x, long double& result)
{
    uint64_t m = 0;
    int q = 0;
    splitExtended(x, m, q);
    if (!(m >> 63)) return false;  // subnormal: far outside the exact range anyway
    uint64_t digits = 0;
    int s = 0;
    if (!decimalDigits(m, q, digits, s)) return false;
    long double value = fromDecimal(digits, s);
    result = std::signbit(x) ? -value : value;
    return true;
}

}  // namespace

long double roundTo15DigitsByText(long double x)
{
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14);
    long double value = x;
    std::from_chars(text, written.ptr, value);
    return value;
}

long double roundTo15Digits(long double x)
{
    if (x == 0.0L || !std::isfinite(x)) return x;
    long double result;
    if (kExactPath && roundExactly(x, result)) return result;
    return roundTo15DigitsByText(x);
}

}  // namespace quorv
