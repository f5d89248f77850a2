#pragma once

namespace quorv {

// The value of a named operand (w, pi, a parameter, a result) as it takes part in
// an operation of the formula engine: written as a decimal text of 15 significant
// digits and read back in extended precision. The rounding is correct in both
// directions (ties of the decimal rounding to even), as printf and strtold do it.
long double roundTo15Digits(long double x);

// The same through an actual decimal text; the reference of the fast path above.
long double roundTo15DigitsByText(long double x);

}  // namespace quorv
