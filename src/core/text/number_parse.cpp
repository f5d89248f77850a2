/*
 * Converts typed number texts under a strict grammar. parseReal checks the syntax itself, then
 * passes a copy with "." as separator to std::from_chars, which does not depend on the locale.
 * When that call reports out of range, decimalLeadingExponent on the same copy tells an overflow,
 * which is rejected, from an underflow, which reads as 0. parseInteger adds up digits in 64 bits
 * under an early bound, and roundHalfEven guards its cast to long long.
 */
#include "text/number_parse.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "support/error.h"

namespace quorv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipDigits(std::string_view s, size_t i)
{
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

}  // namespace

// "123.4e2" gives 3 integer digits and exponent 2, so 2 + 3 - 1 = 4 (12340); "0.00123e-5" gives
// two zeros after the point, so -5 - 2 - 1 = -8.
long long decimalLeadingExponent(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    long long intDigits = 0;
    bool seenNonZero = false;
    long long zerosAfterPoint = 0;
    // Leading zeros are not counted: "007" has one integer digit.
    for (; i < s.size() && isDigit(s[i]); ++i) {
        if (s[i] != '0') seenNonZero = true;
        if (seenNonZero) ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        // Once a nonzero digit has been seen, the remaining fraction digits no longer change the
        // result and are only skipped.
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            if (seenNonZero) break;
            if (s[i] == '0')
                ++zerosAfterPoint;
            else
                seenNonZero = true;
        }
        while (i < s.size() && isDigit(s[i])) ++i;
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        // Digits stop adding at 100000, so the exponent stays below a million and cannot overflow
        // however long it is.
        for (; i < s.size() && isDigit(s[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        if (negative) exponent = -exponent;
    }
    return intDigits > 0 ? exponent + intDigits - 1 : exponent - zerosAfterPoint - 1;
}

std::optional<double> parseReal(std::string_view text, char decimalSeparator)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string body;
    body.reserve(text.size() - i);
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t intEnd = skipDigits(text, i);
    // Digits on both sides of the separator count, so "5." and ".5" pass, while "." or a lone sign
    // is rejected.
    size_t digits = intEnd - i;
    i = intEnd;
    size_t pointAt = std::string_view::npos;
    if (i < text.size() && text[i] == decimalSeparator) {
        pointAt = i;
        size_t fracEnd = skipDigits(text, i + 1);
        digits += fracEnd - (i + 1);
        i = fracEnd;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expEnd = skipDigits(text, j);
        // An "e" must be followed by at least one digit; "1e" and "1e+" are invalid.
        if (expEnd == j) return std::nullopt;
        i = expEnd;
    }
    // Any character left over, a trailing blank or a second separator included, makes the text
    // invalid.
    if (i != text.size()) return std::nullopt;

    body.assign(text.substr(start));
    // The separator is moved to the same position in the copy as "."; with "." as separator
    // nothing changes.
    if (pointAt != std::string_view::npos) body[pointAt - start] = '.';
    const char* first = body.data();
    bool negative = false;
    // The sign is taken off before the conversion because from_chars does not accept a leading
    // '+'.
    if (*first == '+' || *first == '-') negative = *first++ == '-';
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, body.data() + body.size(), value);
    // from_chars reports both overflow and underflow this way: "1e400" has leading exponent 400
    // and is rejected, "1e-400" has -400 and reads as 0.
    if (ec == std::errc::result_out_of_range) {
        if (decimalLeadingExponent(body) >= 0) return std::nullopt;
        // The sign is applied below, so "-1e-400" gives -0.0.
        value = 0.0;
    } else if (ec != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int> parseInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t end = skipDigits(text, i);
    // At least one digit is required, and nothing may follow the digits.
    if (end == i || end != text.size()) return std::nullopt;
    long long value = 0;
    for (size_t k = i; k < end; ++k) {
        value = value * 10 + (text[k] - '0');
        // The early bound stops long digit strings before they can overflow; 2147483648 is let
        // through for the negative case.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // "-2147483648" passes, but "2147483648" fails here.
    if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
    return static_cast<int>(value);
}

long long roundHalfEven(double x)
{
    // 9.2e18 lies below 2^63, so the cast cannot overflow; nearbyint rounds ties to even in the
    // default rounding mode.
    if (std::isnan(x) || std::fabs(x) >= 9.2e18) raiseInvalidOperation();
    return static_cast<long long>(std::nearbyint(x));
}

}  // namespace quorv
