#pragma once

#include <string>

namespace quorv {

// Short form of statistics and errors: at most 5 significant digits, trailing
// zeros removed, fixed notation for 0 and for magnitudes in [0.0001, 100000),
// otherwise scientific with "E", a minus only for negative exponents and at least
// two exponent digits ("1.2346E05", "1.5E-05"). The caller passes the decimal
// separator: the window gives the locale's, files and the CLI give ".".
std::string formatShort(double x, char decimalSeparator = '.');

// The fixed 23-character scientific form of spectrum, project and analysis files:
// sign character (blank or "-"), one digit, ".", 14 digits, "E", exponent sign and
// four exponent digits, e.g. " 1.00000000000000E+0002".
std::string formatFixed23(double x);

}  // namespace quorv
