#pragma once

#include <cmath>

namespace quorv {

// Re^2 + X^2 summed in extended precision. In double the sum leaves the range for
// |Z| beyond about 1e154 or below 1e-154, where |Z| and the inverse
// (Re, X) / (Re^2 + X^2) are still ordinary doubles.
inline long double squaredModulus(double re, double x)
{
    return static_cast<long double>(re) * re + static_cast<long double>(x) * x;
}

// |Z| = sqrt(Re^2 + X^2) without overflow or underflow of the squares.
inline double modulusOf(double re, double x) { return static_cast<double>(std::sqrt(squaredModulus(re, x))); }

}  // namespace quorv
