#pragma once

#include <optional>
#include <string_view>

namespace quorv {

// Strict conversion of a number typed by the user: optional leading blanks, an
// optional sign, digits, an optional decimal separator with fraction and an optional
// exponent. Anything else, a trailing blank included, makes the text invalid.
// Values beyond the double range are invalid; values below it read as 0.
std::optional<double> parseReal(std::string_view text, char decimalSeparator = '.');

// The same for integers (no fraction, no exponent), within the 32-bit signed range.
std::optional<int> parseInteger(std::string_view text);

// The decimal exponent of the leading significant digit of a number text that has
// already been validated (optional sign, digits, ".", exponent with "e" or "E"),
// saturating for huge exponents. It tells an overflow (>= 0) from an underflow
// (< 0) when a conversion reports a value out of range.
long long decimalLeadingExponent(std::string_view number);

// Rounds to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4). Raises an
// invalid-operation fault for NaN and values outside the 64-bit range.
long long roundHalfEven(double x);

}  // namespace quorv
