/*
 * Builds start number index for a repeated fit. A parameter not flagged as a magnitude goes to 80
 * % of its range. A magnitude is multiplied by 3 to the power of direction(index, i), then clamped
 * to its limits.
 */
#include "fitting/alternative_starts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorv {
namespace {

constexpr double kFactor = 3.0;
constexpr double kExponentShare = 0.8;

// -1, 0 or +1: the power of the factor for parameter i in start `index` (1-based).
int direction(int index, std::size_t i)
{
    switch (index) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return -1;
    case 4:
        return i % 2 == 0 ? 1 : -1;
    case 5:
        return i % 2 == 0 ? -1 : 1;
    default:
        break;
    }
    // A fixed pseudo-random sign per (start, parameter): splitmix64 of the pair.
    std::uint64_t z = (static_cast<std::uint64_t>(index) << 32) + i + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return ((z ^ (z >> 31)) & 1) != 0 ? 1 : -1;
}

}  // namespace

std::vector<double> alternativeStart(std::span<const double> start, const std::vector<bool>& magnitudes,
                                     std::span<const double> lower, std::span<const double> upper, int index)
{
    std::vector<double> x(start.begin(), start.end());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const bool magnitude = i < magnitudes.size() && magnitudes[i];
        if (!magnitude) {
            // Example: limits 1 to 0.5 give 0.5 + 0.8 × 0.5 = 0.9. A parameter without a magnitude
            // flag is treated this way too.
            x[i] = lower[i] + kExponentShare * (upper[i] - lower[i]);
            continue;
        }
        // Example: a start of 2e-6 becomes 6e-6 in start 2 and about 6.7e-7 in start 3. Either is
        // clamped into its limits.
        x[i] = std::clamp(x[i] * std::pow(kFactor, direction(index, i)), lower[i], upper[i]);
    }
    return x;
}

}  // namespace quorv
