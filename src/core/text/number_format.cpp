/*
 * Formats doubles for display and for files with std::to_chars, so the C locale never changes the
 * output. Both forms start from a scientific string: formatShort rounds to five significant digits
 * and rebuilds fixed or E notation from the digit string and the exponent, while formatFixed23
 * lays out a 15-digit mantissa in fixed columns. Non-finite values become NAN, INF or -INF.
 */
#include "text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quorv {
namespace {

// d.ddd…e±xx with the given digits after the point. to_chars, unlike printf,
// ignores the C locale, which the window sets from the user's regional settings.
std::string scientific(double x, int precision)
{
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision);
    return std::string(buf, result.ptr);
}

std::string nonFinite(double x)
{
    if (std::isnan(x)) return "NAN";
    return x < 0 ? "-INF" : "INF";
}

}  // namespace

std::string formatShort(double x, char decimalSeparator)
{
    if (!std::isfinite(x)) return nonFinite(x);
    if (x == 0.0) return "0";
    // Rounding to 5 significant digits first decides the notation, so that
    // 99999.7 becomes "1E05" rather than "100000".
    std::string s = scientific(x, 4);
    size_t ePos = s.find('e');
    // The exponent after the 'e' is read with its sign, so "+04" gives 4 and "-05" gives -5.
    int exponent = std::atoi(s.c_str() + ePos + 1);
    bool negative = s[0] == '-';
    // The mantissa's digits without sign and point, with trailing zeros then dropped down to one
    // digit: "1.2000e+02" leaves "12".
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Fixed notation covers exponents -4 to 4, that is magnitudes from 0.0001 up to 99999.5 after
    // rounding.
    if (exponent >= -4 && exponent < 5) {
        // 0.000123456 rounds to 1.2346e-04: "0", the separator, three zeros and "12346" give
        // "0.00012346".
        if (exponent < 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // 120 gives digits "12" with three integer places, so one zero is padded: "120";
            // 1234.5 gives "1234" and fraction "5".
            size_t intDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += decimalSeparator;
                out += digits.substr(intDigits);
            }
        }
        return out;
    }
    // Scientific form: one digit, the separator and the rest, so 1.5e-05 becomes "1.5E-05".
    out += digits[0];
    if (digits.size() > 1) {
        out += decimalSeparator;
        out += digits.substr(1);
    }
    out += 'E';
    if (exponent < 0) out += '-';
    int magnitude = std::abs(exponent);
    // Exponents below 10 get a leading zero; 123 stays "E123".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

std::string formatFixed23(double x)
{
    // Non-finite values are right-aligned in the 23 columns, so "INF" is preceded by 20 blanks.
    if (!std::isfinite(x)) {
        std::string s = nonFinite(x);
        return std::string(23 - s.size(), ' ') + s;
    }
    // The sign is written separately, so the mantissa is formatted from |x|; 0.00125 becomes "
    // 1.25000000000000E-0003".
    std::string s = scientific(std::fabs(x), 14);
    size_t ePos = s.find('e');
    int exponent = std::atoi(s.c_str() + ePos + 1);
    std::string digits = std::to_string(std::abs(exponent));
    std::string out(1, x < 0 ? '-' : ' ');
    out += s.substr(0, ePos);
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    // The exponent is padded with zeros to four digits; the min keeps the count from going below
    // zero.
    out.append(4 - std::min<size_t>(4, digits.size()), '0');
    out += digits;
    return out;
}

}  // namespace quorv
