#pragma once

#include <cstddef>
#include <vector>

namespace quorv {

// M logarithmically spaced frequencies from fmin to fmax, ascending. The end points
// are the given values exactly; the inner points are 10^x with x accumulating the
// step (log10 fmax - log10 fmin) / (M - 1), so they carry the rounding of the
// repeated additions.
std::vector<double> logFrequencyGrid(double fmin, double fmax, size_t points);

}  // namespace quorv
