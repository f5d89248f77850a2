#pragma once

namespace quorv {

// The weighting modes of the objective, numbered as the "Function" radio group and the
// project file number them.
enum class Weighting : int {
    Unweighted = 1,  // a^2 + b^2
    Amplitude = 2,   // (a^2 + b^2) / (R^2 + X^2)
    Parametric = 3,  // a^2 / R^2 + b^2 / X^2
    Customized = 4,  // (a^2 + b^2) w / (R^2 + X^2), w the point weight
};

// One row per weighting mode, in the order of its number: the caption of its radio
// button (and of the report's "Function selected" line) and its name on the command
// line. "Customized" comes only from a project file, so the command line offers it not.
struct WeightingEntry {
    Weighting mode;
    const char* caption;
    const char* name;
    bool onCommandLine;
};
inline constexpr WeightingEntry kWeightingTable[] = {
    {Weighting::Unweighted, "Unweighted", "unweighted", true},
    {Weighting::Amplitude, "Amplitude", "amplitude", true},
    {Weighting::Parametric, "Parametric", "parametric", true},
    {Weighting::Customized, "Customized", "customized", false},
};

// Whether a stored number (the window, a project file) names a weighting mode.
bool validWeighting(int mode);

// The row of a valid mode number (validWeighting).
const WeightingEntry& weightingEntry(int mode);

// Whether a measured point (R = Z', X = -Z'') enters the sums of the mode: the
// amplitude and customized terms need a non-zero modulus, the parametric term non-zero
// real and imaginary parts. Such points are skipped by the objective, the statistics and
// the parameter errors alike, so that a zero divisor never turns a fit into NaN.
bool pointUsable(Weighting mode, double R, double X);

// The term of the mode for one point without the point weight (the customized mode has
// the amplitude form here): deviations a = R - r and b = X - x of the calculated (r, x)
// from the measured (R, X), in extended precision. 0 for a point that is not usable.
long double pointTerm(Weighting mode, double R, double X, double r, double x);

// The divisors of one measured point, formed once per fit: R^2 and X^2 in extended
// precision and whether the mode can use the point.
struct PointDivisors {
    long double r2 = 0.0L;
    long double x2 = 0.0L;
    long double modulus2 = 0.0L;  // x2 + r2
    bool usable = true;
};
PointDivisors pointDivisors(Weighting mode, double R, double X);

// The factors of the signed deviations a = R - r and b = X - x whose squares are the
// mode's term times the point weight w: (a s_re)^2 + (b s_im)^2 = t w. Zero for a point
// that is not usable; w counts only in the customized mode.
struct DeviationScales {
    long double re = 0.0L;
    long double im = 0.0L;
};
DeviationScales deviationScales(Weighting mode, const PointDivisors& d, double weight);

// pointTerm with the divisors formed beforehand; the same value to the last bit.
// Inline: it runs once per point of every objective evaluation.
inline long double pointTerm(Weighting mode, const PointDivisors& d, double R, double X, double r, double x)
{
    if (!d.usable) return 0.0L;
    const long double a = static_cast<long double>(R) - r;
    const long double b = static_cast<long double>(X) - x;
    switch (mode) {
    case Weighting::Unweighted:
        return a * a + b * b;
    case Weighting::Parametric:
        return a * a / d.r2 + b * b / d.x2;
    case Weighting::Amplitude:
    case Weighting::Customized:
        break;
    }
    return (a * a + b * b) / d.modulus2;
}

}  // namespace quorv
