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

// sinh s - sin s = 2 (s^3/3! + s^7/7! + ...) and cosh s - cos s = 2 (s^2/2! + s^6/6! + ...)
// for |s| < 1, where the differences of the functions themselves lose digits.
double seriesOfEveryFourthPower(double s, int firstPower)
{
    const double s4 = s * s * s * s;
    double term = 2.0;
    for (int k = 1; k <= firstPower; ++k) term *= s / k;
    double sum = term;
    for (int k = firstPower + 1; std::fabs(term) > 1e-18 * std::fabs(sum); k += 4) {
        term *= s4 / (static_cast<double>(k) * (k + 1) * (k + 2) * (k + 3));
        sum += term;
    }
    return sum;
}

// Finite-length Warburg elements, with t = coefficient / sqrt(omega) and
// s = timeParameter sqrt(2 omega):
//   short (sign +1): Z = t (1 - j) tanh((1 + j) s / 2),
//                    Re = t (sh + sn) / (ch + cs), X = t (sh - sn) / (ch + cs);
//   open (sign -1):  Z = t (1 - j) coth((1 + j) s / 2),
//                    Re = t (sh - sn) / (ch - cs), X = t (sh + sn) / (ch - cs),
// with sh = sinh s, sn = sin s, ch = cosh s, cs = cos s. Below |s| = 1 the
// differences come from their series; from there on every term is divided by
// cosh s, which keeps large s finite (tanh s -> 1, sin s / cosh s -> 0).
// zeroDenominator replaces a denominator of 0 when given (the guarded form),
// otherwise the division is left as it is.
Impedance finiteWarburg(double coefficient, double timeParameter, const FrequencyPoint& w, int sign,
                        double zeroDenominator)
{
    const double t = coefficient / w.sqrtOmega;
    const double s = timeParameter * std::sqrt(2.0 * w.omega);
    double sum = 0.0, difference = 0.0, denominator = 0.0;  // sh + sn, sh - sn, ch +- cs (scaled alike)
    if (std::fabs(s) < 1.0) {
        sum = std::sinh(s) + std::sin(s);
        difference = seriesOfEveryFourthPower(s, 3);
        denominator = sign > 0 ? std::cosh(s) + std::cos(s) : seriesOfEveryFourthPower(s, 2);
    } else {
        const double sech = 1.0 / std::cosh(s);
        const double th = std::tanh(s), sn = std::sin(s) * sech, cs = std::cos(s) * sech;
        sum = th + sn;
        difference = th - sn;
        denominator = sign > 0 ? 1.0 + cs : 1.0 - cs;
    }
    if (denominator == 0.0 && zeroDenominator != 0.0) denominator = zeroDenominator;
    if (sign > 0) return {t * sum / denominator, t * difference / denominator};
    return {t * difference / denominator, t * sum / denominator};
}

// Z = 1 / (Yg sqrt(Kg + j omega)): with M = |Kg + j omega|,
// Re = sqrt(M + Kg) / (sqrt 2 Yg M) and X = sqrt(M - Kg) / (sqrt 2 Yg M). Of M + Kg
// and M - Kg the one that cancels (omega << |Kg|) is formed as omega^2 over the other,
// since their product is omega^2.
Impedance gerischerOf(double yg, double kg, double omega)
{
    const double m = std::hypot(omega, kg);
    double plus = m + kg, minus = m - kg;
    if (kg >= 0.0)
        minus = omega * (omega / plus);
    else
        plus = omega * (omega / minus);
    const double denominator = std::sqrt(2.0) * yg * m;
    return {std::sqrt(plus) / denominator, std::sqrt(minus) / denominator};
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
