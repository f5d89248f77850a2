#pragma once

#include <cmath>
#include <span>

namespace quorv {

// The plain Euclidean norm, the square root of the sum of squares. Unlike MINPACK's
// enorm it does not rescale against overflow or underflow: the minimiser's results
// depend on the plain form (a penalty residual of 1e150 squares to 1e300).
inline double euclideanNorm(std::span<const double> v) {
    double sum = 0.0;
    for (double x : v) sum += x * x;
    return std::sqrt(sum);
}

}  // namespace quorv
