#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorv {

// A number typed by the user, held as the decimal it is: sign, significant digits
// and a power of ten. Counts that are rounded from a typed value (the linear KK
// test's N * ratio, the LOM analysis' 18 / increment) are formed from it, so that
// a tie in the typed decimal is a tie and not whatever its nearest double is
// (45 * 0.7 is exactly 31.5, which rounds to 32; 45 times the double nearest to
// 0.7 is below 31.5). Any number of typed digits is kept.
class ExactDecimal {
public:
    // The strict syntax of parseReal: optional leading blanks, an optional sign,
    // digits with an optional "." and fraction, an optional exponent; nothing else.
    // Values beyond the double range are invalid, as there.
    static std::optional<ExactDecimal> parse(std::string_view text);
    // The same for a text known to be valid (a program constant); raises quorv::Error otherwise.
    static ExactDecimal of(std::string_view text);

    // The nearest double, as parseReal gives it.
    double toDouble() const { return value_; }
    bool negative() const { return negative_ && !isZero(); }
    bool isZero() const { return digits_.empty(); }

    // The sign (-1, 0, 1) of factor * |this| - integer, exactly. factor < 1e18.
    int compareScaled(uint64_t factor, uint64_t integer) const;

private:
    bool negative_ = false;
    std::string digits_;      // significant digits, no leading or trailing zeros; "" for 0
    long long exponent_ = 0;  // |value| = digits * 10^exponent_
    double value_ = 0.0;
};

// factor * |d| and dividend / |d| rounded to the nearest integer, ties to even,
// computed on the exact decimal. Raise an invalid-operation fault when the result
// is beyond 2^52 (or the quotient's divisor is 0). factor < 5e17.
long long roundHalfEvenProduct(uint64_t factor, const ExactDecimal& d);
long long roundHalfEvenQuotient(uint64_t dividend, const ExactDecimal& d);

}  // namespace quorv
