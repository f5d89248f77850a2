/*
 * Builds a logarithmic frequency grid whose end points are exactly fmin and fmax.
 */
#include "simulation/frequency_grid.h"

#include <cmath>

namespace quorv {

std::vector<double> logFrequencyGrid(double fmin, double fmax, size_t points)
{
    std::vector<double> f(points);
    // No points gives an empty grid; one point gives only fmin.
    if (points == 0) return f;
    f[0] = fmin;
    if (points >= 2) f[points - 1] = fmax;
    if (points >= 3) {
        // Example: 1 ... 1000 with 4 points gives step 1 and the grid 1, 10, 100, 1000.
        const double step = (std::log10(fmax) - std::log10(fmin)) / static_cast<double>(points - 1);
        double x = std::log10(fmin);
        for (size_t i = 1; i + 1 < points; ++i) {
            x += step;
            f[i] = std::pow(10.0, x);
        }
    }
    return f;
}

}  // namespace quorv
