#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quorv {

// Further starts for a least-squares fit that ended in a local minimum (a fit whose
// deviation from the data is still above 2 %): the user's start with every exponent-like
// parameter (not a magnitude) at 80 % of its range, then the same with the magnitudes
// moved by a factor of 3 up or down in a fixed pattern (all up, all down, alternating,
// then a fixed pseudo-random choice per parameter). Every value stays inside its limits.
// A local fitter from a start 2-5 times off usually fails by pushing one CPE exponent to
// its bound; a start from the far side of that basin reaches the least-squares optimum.
inline constexpr int kAlternativeStarts = 8;
std::vector<double> alternativeStart(std::span<const double> start, const std::vector<bool>& magnitudes,
                                     std::span<const double> lower, std::span<const double> upper, int index);

}  // namespace quorv
