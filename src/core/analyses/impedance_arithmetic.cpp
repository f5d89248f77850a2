/*
 * Provides impedance arithmetic for the spectrum tools: scaling and normalising a whole spectrum,
 * and point-by-point subtraction of a circuit part. Subtraction is done in two calls:
 * impedanceForSeriesSubtraction or admittanceForSubtraction checks the part's impedance at one
 * frequency and raises a message naming it, then subtractSeries or subtractParallel is applied to
 * the point. checkedResult turns a result that is not finite into an error, and the conversions
 * between impedance and admittance divide by a long double squared modulus.
 */
#include "analyses/impedance_arithmetic.h"

#include <cmath>
#include <string>

#include "analyses/squared_modulus.h"
#include "support/constants.h"
#include "support/error.h"
#include "text/number_format.h"

namespace quorv {
namespace {

std::string atFrequency(double omega) { return " at f = " + formatShort(hertzFrequency(omega)) + " Hz"; }

// (re, x) / (re^2 + x^2), the conversion between impedance and admittance.
Impedance inverted(Impedance v)
{
    const long double d = squaredModulus(v.re, v.x);
    // A zero modulus has no inverse, so it raises rather than producing infinities.
    if (d == 0.0L) raiseDivisionByZero();
    return {checkedResult(static_cast<double>(v.re / d)), checkedResult(static_cast<double>(v.x / d))};
}

}  // namespace

void multiplySpectrum(MeasuredSpectrum& spectrum, double factor)
{
    // Working on a copy means an overflow raised midway leaves the caller's spectrum untouched.
    MeasuredSpectrum result = spectrum;
    for (size_t i = 0; i < result.size(); ++i) {
        result.re[i] = checkedResult(result.re[i] * factor);
        result.negIm[i] = checkedResult(result.negIm[i] * factor);
    }
    spectrum = std::move(result);
}

void normaliseByMaxModulus(MeasuredSpectrum& spectrum)
{
    double largest = 0.0;
    for (size_t i = 0; i < spectrum.size(); ++i)
        largest = std::fmax(largest, checkedResult(modulusOf(spectrum.re[i], spectrum.negIm[i])));
    // An empty spectrum also ends here, since largest stays 0.
    if (largest == 0.0) throw Error("The spectrum cannot be normalised: every point has |Z| = 0");
    for (size_t i = 0; i < spectrum.size(); ++i) {
        // No check is needed here: each quotient is at most 1 in size, because largest is at least
        // every modulus.
        spectrum.re[i] /= largest;
        spectrum.negIm[i] /= largest;
    }
}

Impedance admittanceForSubtraction(Impedance z, double omega)
{
    if (std::isnan(z.re) || std::isnan(z.x))
        throw Error("The subtracted impedance is not defined" + atFrequency(omega));
    // An open circuit adds nothing in parallel: the point's admittance minus 0 inverts back to the
    // point itself.
    if (std::isinf(z.re) || std::isinf(z.x)) return {0.0, 0.0};
    if (z.re == 0.0 && z.x == 0.0)
        throw Error("The subtracted impedance is zero" + atFrequency(omega) + ": it cannot be subtracted in parallel");
    return inverted(z);
}

Impedance impedanceForSeriesSubtraction(Impedance z, double omega)
{
    if (std::isnan(z.re) || std::isnan(z.x))
        throw Error("The subtracted impedance is not defined" + atFrequency(omega));
    if (std::isinf(z.re) || std::isinf(z.x))
        throw Error("The subtracted impedance is infinite" + atFrequency(omega) +
                    ": it cannot be subtracted in series");
    return z;
}

Impedance subtractSeries(Impedance point, Impedance part)
{
    return {checkedResult(point.re - part.re), checkedResult(point.x - part.x)};
}

Impedance subtractParallel(Impedance point, Impedance partAdmittance)
{
    // A zero point has no admittance to subtract from, so it is returned as 0 before inverting.
    if (point.re == 0.0 && point.x == 0.0) return {0.0, 0.0};
    const Impedance y = inverted(point);
    const Impedance rest{checkedResult(y.re - partAdmittance.re), checkedResult(y.x - partAdmittance.x)};
    // A point of 100 Ohm minus a 100 Ohm resistor in parallel leaves admittance 0, which is
    // returned as 0 instead of being inverted.
    if (rest.re == 0.0 && rest.x == 0.0) return {0.0, 0.0};
    return inverted(rest);
}

}  // namespace quorv
