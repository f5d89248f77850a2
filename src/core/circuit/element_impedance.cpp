#include "circuit/element_impedance.h"

#include <cmath>
#include <limits>

#include "support/constants.h"

namespace quorv {
namespace {

constexpr double kHalfPi = static_cast<double>(kPi / 2);

// omega^n, remembered per numbered point for the exponent it was computed with.
double powerOf(const FrequencyPoint& w, double n, ElementScratch& scratch)
{
    if (w.index == FrequencyPoint::kUnnumbered) return std::pow(w.omega, n);
    if (w.index >= scratch.powers.size()) {
        scratch.powers.resize(w.index + 1, 0.0);
        scratch.powerKeys.resize(w.index + 1, std::numeric_limits<double>::quiet_NaN());
    }
    if (!(scratch.powerKeys[w.index] == n)) {
        scratch.powers[w.index] = std::pow(w.omega, n);
        scratch.powerKeys[w.index] = n;
    }
    return scratch.powers[w.index];
}

// cos and sin of n pi / 2, computed again only when the exponent changed.
const ElementScratch& phaseOf(double n, ElementScratch& scratch)
{
    if (!(scratch.key == n)) {
        scratch.key = n;
        scratch.cosine = std::cos(n * kHalfPi);
        scratch.sine = std::sin(n * kHalfPi);
    }
    return scratch;
}

Impedance constantPhaseOf(double magnitude, const ElementScratch& phase)
{
    return {phase.cosine * magnitude, phase.sine * magnitude};
}

// Finite-length Warburg elements. sign = +1 gives the short (transmissive) element,
// -1 the open (reflective) one; zeroDenominator replaces a denominator of 0 when
// given (the guarded form), otherwise the division is left as it is.
Impedance finiteWarburg(double coefficient, double timeParameter, const FrequencyPoint& w, int sign,
                        double zeroDenominator)
{
    double t = coefficient / w.sqrtOmega;
    double s = timeParameter * std::sqrt(2.0 * w.omega);
    if (std::fabs(s) > 5.0) return {t, t};
    double sh = std::sinh(s), sn = std::sin(s), ch = std::cosh(s), cs = std::cos(s);
    double denominator = sign > 0 ? ch + cs : ch - cs;
    if (denominator == 0.0 && zeroDenominator != 0.0) denominator = zeroDenominator;
    if (sign > 0) return {t * (sh + sn) / denominator, t * (sh - sn) / denominator};
    return {t * (sh - sn) / denominator, t * (sh + sn) / denominator};
}

Impedance gerischerOf(double yg, double kg, double omega)
{
    double m = std::sqrt(omega * omega + kg * kg);
    double denominator = std::sqrt(2.0) * yg * m;
    return {std::sqrt(m + kg) / denominator, std::sqrt(m - kg) / denominator};
}

}  // namespace

namespace plain {

Impedance capacitor(double* p, const FrequencyPoint& w, ElementScratch&)
{
    double wc = w.omega * p[0];
    return {0.0, wc == 0.0 ? 1e80 : 1.0 / wc};
}

Impedance resistor(double* p, const FrequencyPoint&, ElementScratch&) { return {p[0], 0.0}; }

Impedance warburg(double* p, const FrequencyPoint& w, ElementScratch&)
{
    double v = p[0] / w.sqrtOmega;
    return {v, v};
}

Impedance constantPhase(double* p, const FrequencyPoint& w, ElementScratch& scratch)
{
    return constantPhaseOf(1.0 / (p[0] * powerOf(w, p[1], scratch)), phaseOf(p[1], scratch));
}

Impedance inductor(double* p, const FrequencyPoint& w, ElementScratch&) { return {0.0, -w.omega * p[0]}; }

Impedance warburgShort(double* p, const FrequencyPoint& w, ElementScratch&)
{
    return finiteWarburg(p[0], p[1], w, +1, 0.0);
}

Impedance warburgOpen(double* p, const FrequencyPoint& w, ElementScratch&)
{
    return finiteWarburg(p[0], p[1], w, -1, 0.0);
}

Impedance gerischer(double* p, const FrequencyPoint& w, ElementScratch&)
{
    // The zero replacement acts on a private copy: the caller's vector is unchanged.
    double yg = p[0] == 0.0 ? 1e-13 : p[0];
    return gerischerOf(yg, p[1], w.omega);
}

}  // namespace plain

namespace guarded {

Impedance capacitor(double* p, const FrequencyPoint& w, ElementScratch&)
{
    if (p[0] == 0.0) p[0] = 1e-10;
    return {0.0, (1.0 / w.omega) / p[0]};
}

Impedance constantPhase(double* p, const FrequencyPoint& w, ElementScratch& scratch)
{
    if (p[1] > 2.0) p[1] = 2.0;
    if (p[1] < -2.0) p[1] = -2.0;
    double power = powerOf(w, p[1], scratch);
    if (p[0] * power == 0.0) p[0] = 1e-10;
    // An overflowing magnitude (or one of 0/0 with omega = 0) is taken as 1e300.
    double magnitude = 1.0 / (p[0] * power);
    if (!std::isfinite(magnitude)) magnitude = 1e300;
    return constantPhaseOf(magnitude, phaseOf(p[1], scratch));
}

Impedance warburgShort(double* p, const FrequencyPoint& w, ElementScratch&)
{
    return finiteWarburg(p[0], p[1], w, +1, 1e-10);
}

Impedance warburgOpen(double* p, const FrequencyPoint& w, ElementScratch&)
{
    return finiteWarburg(p[0], p[1], w, -1, 1e-10);
}

Impedance gerischer(double* p, const FrequencyPoint& w, ElementScratch&)
{
    if (p[0] == 0.0) p[0] = 1e-13;
    return gerischerOf(p[0], p[1], w.omega);
}

}  // namespace guarded
}  // namespace quorv
