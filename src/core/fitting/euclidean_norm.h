#pragma once

#include <cmath>
#include <span>

namespace quorv {

// The Euclidean norm, summed in extended precision: squares of residuals up to about
// 1e2466 neither overflow nor lose the small terms beside a large one, which MINPACK's
// enorm achieves by rescaling.
inline double euclideanNorm(std::span<const double> v)
{
    long double sum = 0.0L;
    for (double x : v) sum += static_cast<long double>(x) * x;
    return static_cast<double>(std::sqrt(sum));
}

}  // namespace quorv
