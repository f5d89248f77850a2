#include "circuit/element_impedance.h"

#include <cmath>

#include "support/constants.h"

namespace quorv {
namespace {

constexpr double kHalfPi = static_cast<double>(kPi / 2);

// Finite-length Warburg elements. sign = +1 gives the short (transmissive) element,
// -1 the open (reflective) one; zeroDenominator replaces a denominator of 0 when
// given (the guarded form), otherwise the division is left as it is.
Impedance finiteWarburg(double coefficient, double timeParameter, double omega, int sign,
                        double zeroDenominator)
{
    double t = coefficient / std::sqrt(omega);
    double s = timeParameter * std::sqrt(2.0 * omega);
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

Impedance capacitor(double* p, double omega)
{
    double wc = omega * p[0];
    return {0.0, wc == 0.0 ? 1e80 : 1.0 / wc};
}

Impedance resistor(double* p, double) { return {p[0], 0.0}; }

Impedance warburg(double* p, double omega)
{
    double v = p[0] / std::pow(omega, 0.5);
    return {v, v};
}

Impedance constantPhase(double* p, double omega)
{
    double n = p[1];
    double magnitude = 1.0 / (p[0] * std::pow(omega, n));
    double angle = n * kHalfPi;
    return {std::cos(angle) * magnitude, std::sin(angle) * magnitude};
}

Impedance inductor(double* p, double omega) { return {0.0, -omega * p[0]}; }

Impedance warburgShort(double* p, double omega) { return finiteWarburg(p[0], p[1], omega, +1, 0.0); }

Impedance warburgOpen(double* p, double omega) { return finiteWarburg(p[0], p[1], omega, -1, 0.0); }

Impedance gerischer(double* p, double omega)
{
    // The zero replacement acts on a private copy: the caller's vector is unchanged.
    double yg = p[0] == 0.0 ? 1e-13 : p[0];
    return gerischerOf(yg, p[1], omega);
}

}  // namespace plain

namespace guarded {

Impedance capacitor(double* p, double omega)
{
    if (p[0] == 0.0) p[0] = 1e-10;
    return {0.0, (1.0 / omega) / p[0]};
}

Impedance constantPhase(double* p, double omega)
{
    if (p[1] > 2.0) p[1] = 2.0;
    if (p[1] < -2.0) p[1] = -2.0;
    double n = p[1];
    double power = std::pow(omega, n);
    if (p[0] * power == 0.0) p[0] = 1e-10;
    // An overflowing magnitude (or one of 0/0 with omega = 0) is taken as 1e300.
    double magnitude = 1.0 / (p[0] * power);
    if (!std::isfinite(magnitude)) magnitude = 1e300;
    double angle = n * kHalfPi;
    return {std::cos(angle) * magnitude, std::sin(angle) * magnitude};
}

Impedance warburgShort(double* p, double omega) { return finiteWarburg(p[0], p[1], omega, +1, 1e-10); }

Impedance warburgOpen(double* p, double omega) { return finiteWarburg(p[0], p[1], omega, -1, 1e-10); }

Impedance gerischer(double* p, double omega)
{
    if (p[0] == 0.0) p[0] = 1e-13;
    return gerischerOf(p[0], p[1], omega);
}

}  // namespace guarded
}  // namespace quorv
