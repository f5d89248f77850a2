/*
 * Computes fixed axis ranges for curves that cannot scale their own axes. paddedRange pushes each
 * end outwards, and needsFixedAxes detects a curve whose Z' or -Z'' values are all equal.
 */
#include "workspace/axis_limits.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quorv {
namespace {

double padded(double value, double outward)
{
    // Examples: -5 with outward -1 gives -5.5; 10 with +1 gives 11; 0 gives -0.5 or 0.5.
    return value == 0.0 ? 0.5 * outward : value + 0.1 * outward * std::fabs(value);
}

bool allEqual(const std::vector<double>& values)
{
    return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end();
}

}  // namespace

std::pair<double, double> paddedRange(double smallest, double largest)
{
    return {padded(smallest, -1), padded(largest, +1)};
}

std::pair<double, double> paddedRange(const std::vector<double>& values)
{
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return paddedRange(*lo, *hi);
}

bool needsFixedAxes(const std::vector<double>& re, const std::vector<double>& negIm)
{
    return !re.empty() && (allEqual(re) || allEqual(negIm));
}

}  // namespace quorv
