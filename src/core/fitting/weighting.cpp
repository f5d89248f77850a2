/*
 * Maps weighting mode numbers to table rows, decides which measured points a mode can divide by,
 * and turns a point into its divisors, deviation scales and objective term. The divisors are
 * formed once per point; deviationScales and the inline pointTerm then read them.
 */
#include "fitting/weighting.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorv {

// Valid numbers run from 1 to the table size, so with the four rows only 1 to 4 pass.
bool validWeighting(int mode) { return mode >= 1 && mode <= static_cast<int>(std::size(kWeightingTable)); }

// The caller must check validWeighting first; no bounds check is made here.
const WeightingEntry& weightingEntry(int mode) { return kWeightingTable[mode - 1]; }

bool pointUsable(Weighting mode, double R, double X)
{
    // Squared in long double so that, where it has a wider range than double, a tiny R or X does
    // not square to zero.
    const long double r2 = static_cast<long double>(R) * R;
    const long double x2 = static_cast<long double>(X) * X;
    switch (mode) {
    case Weighting::Unweighted:
        return true;
    case Weighting::Parametric:
        return r2 != 0.0L && x2 != 0.0L;
    case Weighting::Amplitude:
    case Weighting::Customized:
        break;
    }
    return r2 + x2 != 0.0L;
}

PointDivisors pointDivisors(Weighting mode, double R, double X)
{
    const long double r2 = static_cast<long double>(R) * R, x2 = static_cast<long double>(X) * X;
    return {r2, x2, x2 + r2, pointUsable(mode, R, X)};
}

DeviationScales deviationScales(Weighting mode, const PointDivisors& d, double weight)
{
    // A skipped point gets both scales zero.
    if (!d.usable) return {};
    switch (mode) {
    case Weighting::Unweighted:
        return {1.0L, 1.0L};
    case Weighting::Parametric:
        return {1.0L / std::sqrt(d.r2), 1.0L / std::sqrt(d.x2)};
    case Weighting::Amplitude:
        break;
    case Weighting::Customized: {
        // A negative weight is clamped to zero, which makes both scales zero.
        const long double s = std::sqrt(static_cast<long double>(std::max(weight, 0.0)) / d.modulus2);
        return {s, s};
    }
    }
    const long double s = 1.0L / std::sqrt(d.modulus2);
    return {s, s};
}

long double pointTerm(Weighting mode, double R, double X, double r, double x)
{
    // Forms the divisors and delegates, so this and the per-fit path give identical terms.
    return pointTerm(mode, pointDivisors(mode, R, X), R, X, r, x);
}

}  // namespace quorv
