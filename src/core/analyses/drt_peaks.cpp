#include "analyses/drt_peaks.h"

#include <algorithm>
#include <cmath>

#include "support/constants.h"

namespace quorv {
namespace {

// How far gamma[i] rises above the higher of the two lowest points that separate
// it from higher ground (or from the grid's ends) on either side.
double prominence(const std::vector<double>& gamma, size_t i)
{
    double left = gamma[i], right = gamma[i];
    for (size_t j = i; j-- > 0 && gamma[j] <= gamma[i];) left = std::min(left, gamma[j]);
    for (size_t j = i + 1; j < gamma.size() && gamma[j] <= gamma[i]; ++j) right = std::min(right, gamma[j]);
    return gamma[i] - std::max(left, right);
}

// Indices of the local maxima (a plateau counts once, at its first point) that
// stand out enough to be a process.
std::vector<size_t> significantMaxima(const std::vector<double>& gamma)
{
    const double highest = gamma.empty() ? 0.0 : *std::max_element(gamma.begin(), gamma.end());
    std::vector<size_t> maxima;
    if (!(highest > 0.0)) return maxima;
    for (size_t i = 0; i < gamma.size(); ++i) {
        const bool risesFromLeft = i == 0 || gamma[i] > gamma[i - 1];
        size_t j = i;
        while (j + 1 < gamma.size() && gamma[j + 1] == gamma[i]) ++j;
        const bool fallsToRight = j + 1 == gamma.size() || gamma[j + 1] < gamma[i];
        if (risesFromLeft && fallsToRight && prominence(gamma, i) >= kDrtPeakProminence * highest) maxima.push_back(i);
    }
    return maxima;
}

// Vertex of the parabola through (i-1, i, i+1), as an offset in grid steps.
double vertexOffset(const std::vector<double>& gamma, size_t i)
{
    if (i == 0 || i + 1 >= gamma.size()) return 0.0;
    const double curvature = gamma[i - 1] - 2.0 * gamma[i] + gamma[i + 1];
    if (!(curvature < 0.0)) return 0.0;
    return std::clamp(0.5 * (gamma[i - 1] - gamma[i + 1]) / curvature, -0.5, 0.5);
}

double trapezoid(const std::vector<double>& lnTau, const std::vector<double>& gamma, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += 0.5 * (gamma[i] + gamma[i + 1]) * (lnTau[i + 1] - lnTau[i]);
    return sum;
}

}  // namespace

std::vector<DrtPeak> findDrtPeaks(const std::vector<double>& lnTau, const std::vector<double>& gamma)
{
    const std::vector<size_t> maxima = significantMaxima(gamma);
    std::vector<size_t> bounds{0};
    for (size_t k = 0; k + 1 < maxima.size(); ++k)
        bounds.push_back(static_cast<size_t>(std::min_element(gamma.begin() + static_cast<long>(maxima[k]),
                                                              gamma.begin() + static_cast<long>(maxima[k + 1])) -
                                             gamma.begin()));
    bounds.push_back(gamma.empty() ? 0 : gamma.size() - 1);

    std::vector<DrtPeak> peaks;
    const double step = lnTau.size() > 1 ? lnTau[1] - lnTau[0] : 0.0;
    for (size_t k = 0; k < maxima.size(); ++k) {
        const size_t i = maxima[k];
        DrtPeak peak;
        peak.tau = std::exp(lnTau[i] + vertexOffset(gamma, i) * step);
        peak.frequency = 1.0 / (2.0 * static_cast<double>(kPi) * peak.tau);
        peak.height = gamma[i];
        peak.resistance = trapezoid(lnTau, gamma, bounds[k], bounds[k + 1]);
        peaks.push_back(peak);
    }
    return peaks;
}

}  // namespace quorv
