#pragma once

#include <vector>

namespace quorv {

// A local maximum of gamma whose prominence (its rise above the higher of the
// lowest points separating it from higher ground on either side) is below this
// fraction of the highest value is a ripple, not a process: regularisation and
// noise leave ripples of up to about 3 % on the tails of broad distributions such
// as a ZARC's. Ripples are not reported; their area goes to the neighbouring peaks.
inline constexpr double kDrtPeakProminence = 0.04;

// One process of the distribution.
struct DrtPeak {
    double tau = 0.0;         // s, at the maximum (refined by a parabola through three grid points in ln tau)
    double frequency = 0.0;   // Hz, 1 / (2 pi tau)
    double height = 0.0;      // gamma at the maximum, Ohm
    double resistance = 0.0;  // Ohm, integral of gamma d ln tau between the minima on either side
};

// The peaks of gamma sampled on an evenly spaced ln tau grid, from short to long
// time constants. Each peak owns the stretch between the lowest points of gamma
// separating it from its neighbours (the grid ends outside the first and the
// last), so that the resistances add up to the whole polarisation resistance.
std::vector<DrtPeak> findDrtPeaks(const std::vector<double>& lnTau, const std::vector<double>& gamma);

}  // namespace quorv
