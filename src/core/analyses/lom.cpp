/*
 * Runs the LOM analysis of a measured spectrum. Finite differences of ReZ and of -ImZ/omega give
 * per-point time constants, resistances and capacitances, and then their logarithmic slopes
 * against omega. All six series are counted into histograms whose bin count follows from the typed
 * increment. A value that cannot be formed is carried as 0 (parameters) or 10 (slopes), so the
 * counting steps skip it instead of failing.
 */
#include "analyses/lom.h"

#include <algorithm>
#include <cmath>

#include "analyses/analysis_input.h"
#include "analyses/save_data.h"
#include "support/error.h"

namespace quorv {
namespace {

// A quotient that stays 0 ("not formed") when it is undefined or not finite.
double formedQuotient(double num, double den)
{
    // A zero denominator and an infinite or NaN quotient both give 0, which the value histograms
    // later skip as a non-positive value.
    if (den == 0.0) return 0.0;
    const double q = num / den;
    return std::isfinite(q) ? q : 0.0;
}

// Finite differences in omega over the stored order; one-sided at both ends.
void derivatives(const MeasuredSpectrum& s, LomResult& r)
{
    const size_t n = s.size();
    r.a.assign(n, 0.0);
    r.b.assign(n, 0.0);
    // Point i gets the difference quotient between indices lo and hi; equal frequencies give dw =
    // 0 and leave a_i and b_i at 0. b subtracts hi from lo, so it is the negative derivative of
    // -ImZ/omega.
    auto difference = [&](size_t i, size_t lo, size_t hi) {
        const double dw = s.omega[hi] - s.omega[lo];
        r.a[i] = formedQuotient(s.re[hi] - s.re[lo], dw);
        r.b[i] = formedQuotient(s.negIm[lo] / s.omega[lo] - s.negIm[hi] / s.omega[hi], dw);
    };
    // With two points, the minimum runLom accepts, the loop does nothing and both ends get the
    // same one-sided quotient over indices 0 and 1.
    for (size_t i = 1; i + 1 < n; ++i) difference(i, i - 1, i + 1);
    difference(0, 0, 1);
    difference(n - 1, n - 2, n - 1);
}

void localParameters(const MeasuredSpectrum& s, LomResult& r)
{
    const size_t n = s.size();
    r.timeConstant.assign(n, 0.0);
    r.resistance.assign(n, 0.0);
    r.capacitance.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double w = s.omega[i];
        const double t = formedQuotient(-r.b[i], r.a[i]);
        const double wt2 = 1.0 + w * w * t * t;
        // R = (1 + omega^2 t^2)^2 (-a) / (2 omega t^2); it is 0 outright when a is 0, and a zero t
        // makes the denominator 0, so C = t / R below is then 0 as well.
        const double res = r.a[i] == 0.0 ? 0.0 : formedQuotient(wt2 * wt2 * (-r.a[i]), 2.0 * w * t * t);
        r.timeConstant[i] = t;
        r.resistance[i] = res;
        r.capacitance[i] = formedQuotient(t, res);
    }
}

// -(log10 X_hi - log10 X_lo) / (log10 omega_hi - log10 omega_lo), or 10.
double logSlope(const std::vector<double>& x, const std::vector<double>& omega, size_t lo, size_t hi)
{
    // Both values must be positive, a test NaN also fails, before logarithms are taken. Index
    // order does not matter, since numerator and denominator swap together.
    if (!(x[hi] > 0.0 && x[lo] > 0.0)) return kLomSlopeNotFormed;
    const double den = std::log10(omega[hi]) - std::log10(omega[lo]);
    if (den == 0.0) return kLomSlopeNotFormed;
    const double s = -(std::log10(x[hi]) - std::log10(x[lo])) / den;
    return std::isfinite(s) ? s : kLomSlopeNotFormed;
}

std::vector<double> logSlopes(const std::vector<double>& x, const std::vector<double>& omega)
{
    const size_t n = x.size();
    std::vector<double> s(n, kLomSlopeNotFormed);
    for (size_t i = 1; i + 1 < n; ++i) s[i] = logSlope(x, omega, i - 1, i + 1);
    s[0] = logSlope(x, omega, 0, 1);
    s[n - 1] = logSlope(x, omega, n - 2, n - 1);
    return s;
}

// The bin of v among `bins` bins of width `width` from `origin` (see countLogValue):
// the first bin takes everything up to its top edge, the last everything above
// its lower edge; the edges of neighbouring bins are one and the same number.
int binOf(double v, double origin, double width, int bins)
{
    // Every edge comes from this one formula, so the top of bin i and the bottom of bin i+1 are
    // the same double, and no value falls into a gap or into two bins.
    const auto edge = [&](int i) { return i * width + origin; };
    if (bins <= 1 || v <= edge(1)) return 0;
    if (v > edge(bins - 1)) return bins - 1;
    // Example: origin -12, width 0.5, 36 bins, v = -3.2. (v + 12) / 0.5 = 17.6 gives guess 17, and
    // the loop finds edge(17) = -3.5 < v <= edge(18) = -3.0, so the value goes to bin 17.
    const double guess = std::floor((v - origin) / width);
    const int g = guess >= 1.0 && guess < bins ? static_cast<int>(guess) : 1;
    // The quotient is off by less than one bin from the edges' own rounding.
    for (int i = std::max(1, g - 1); i <= std::min(bins - 2, g + 1); ++i)
        if (edge(i) < v && v <= edge(i + 1)) return i;
    // Only NaN gets here: every comparison with it is false, so the end tests, the guess and the
    // loop all miss it.
    return -1;  // NaN
}

std::vector<double> valueCounts(const std::vector<double>& x, double inc, int bins)
{
    std::vector<double> count(static_cast<size_t>(bins), 0.0);
    // Only positive values are counted, which drops the 0 of a parameter that was not formed along
    // with negative values.
    for (double v : x)
        if (v > 0.0) countLogValue(std::log10(v), inc, count);
    return count;
}

std::vector<double> slopeCounts(const std::vector<double>& slopes, double r, int bins)
{
    std::vector<double> count(static_cast<size_t>(bins), 0.0);
    for (double s : slopes) countSlope(s, r, count);
    return count;
}

LomHistogram histogram(std::vector<double> count, double origin, double width, bool mirrored)
{
    LomHistogram h;
    h.count = std::move(count);
    for (size_t i = 0; i < h.count.size(); ++i) {
        // Bars stand at bin centres. The mirrored form turns the first slope bin's centre, -2 +
        // r/2, into 3 - r/2.
        const double centre = static_cast<double>(i) * width + origin + width / 2.0;
        h.x.push_back(mirrored ? 1.0 - centre : centre);
    }
    return h;
}

bool aboveLargestIncrement(const ExactDecimal& inc)
{
    return !inc.negative() && inc.compareScaled(1, kLomLargestIncrement) > 0;
}

void validateIncrement(const ExactDecimal& inc)
{
    // Rejects a negative increment, one below 1/1000 and one above 2, each tested on the exact
    // decimal rather than on a double.
    if (inc.negative() || inc.compareScaled(kLomSmallestIncrementInverse, 1) < 0 || aboveLargestIncrement(inc))
        throw Error(kInvalidIncrementMessage);
}

// The slope bins are 4 / (inc / 4.5) = 18 / inc, as many as the value bins.
static_assert(2.0 * kLomSlopeRange * kLomSlopeWidthDivisor == kLomHighestLog - kLomLowestLog);
constexpr int kLomRangeWidth = static_cast<int>(kLomHighestLog - kLomLowestLog);

}  // namespace

void countLogValue(double e, double inc, std::vector<double>& count)
{
    if (count.empty()) return;
    const int i = binOf(e, kLomLowestLog, inc, static_cast<int>(count.size()));
    if (i >= 0) count[static_cast<size_t>(i)] += 1.0;
}

void countSlope(double s, double r, std::vector<double>& count)
{
    // The mark 10 already lies outside [-2, 2]; the negated range test also rejects NaN.
    if (count.empty() || s == kLomSlopeNotFormed || !(s >= -kLomSlopeRange && s <= kLomSlopeRange)) return;
    const int i = binOf(s, -kLomSlopeRange, r, static_cast<int>(count.size()));
    if (i >= 0) count[static_cast<size_t>(i)] += 1.0;
}

std::string normaliseLomIncrementText(std::string_view text)
{
    // An unparsable text becomes the default. Negative values and values below 0.001 are returned
    // as typed, and runLom rejects them later.
    const auto v = parseLomIncrement(text);
    if (!v) return kDefaultLomIncrementText;
    if (aboveLargestIncrement(*v)) return std::to_string(kLomLargestIncrement);
    return std::string(text);
}

std::optional<ExactDecimal> parseLomIncrement(std::string_view text) { return ExactDecimal::parse(text); }

LomResult runLom(const MeasuredSpectrum& spectrum, const ExactDecimal& increment, const ProgressPoll& progress)
{
    // "Recalculate" reports missing data before it reads the increment.
    if (spectrum.empty()) throw Error(kNoMeasuredDataMessage);
    validateIncrement(increment);
    requireAnalysableSpectrum(spectrum);
    requireMinimumPoints(spectrum, 2, "The LOM analysis");
    LomResult r;
    r.increment = increment.toDouble();
    // 18 is divided by the typed decimal and rounded, so 0.1 gives 180 bins, 0.25 gives 72 and 2
    // gives 9.
    r.valueBins = static_cast<int>(roundHalfEvenQuotient(kLomRangeWidth, increment));
    // With inc 0.1, r is about 0.0222 and 4 / r = 180, matching valueBins; the static_assert above
    // ties this to the constants.
    r.slopeWidth = r.increment / kLomSlopeWidthDivisor;
    r.slopeBins = r.valueBins;
    LomResult stopped;
    stopped.stopped = true;
    if (progressStop(progress, 0.0)) return stopped;
    derivatives(spectrum, r);
    localParameters(spectrum, r);
    if (progressStop(progress, 0.4)) return stopped;
    r.slopeT = logSlopes(r.timeConstant, spectrum.omega);
    r.slopeR = logSlopes(r.resistance, spectrum.omega);
    r.slopeC = logSlopes(r.capacitance, spectrum.omega);
    if (progressStop(progress, 0.7)) return stopped;
    const double inc = r.increment;
    r.logT = histogram(valueCounts(r.timeConstant, inc, r.valueBins), kLomLowestLog, inc, false);
    r.logR = histogram(valueCounts(r.resistance, inc, r.valueBins), kLomLowestLog, inc, false);
    r.logC = histogram(valueCounts(r.capacitance, inc, r.valueBins), kLomLowestLog, inc, false);
    r.slopeTHist = histogram(slopeCounts(r.slopeT, r.slopeWidth, r.slopeBins), -kLomSlopeRange, r.slopeWidth, false);
    r.slopeRHist = histogram(slopeCounts(r.slopeR, r.slopeWidth, r.slopeBins), -kLomSlopeRange, r.slopeWidth, false);
    // Only the capacitance slope histogram has mirrored bar positions.
    r.slopeCHist = histogram(slopeCounts(r.slopeC, r.slopeWidth, r.slopeBins), -kLomSlopeRange, r.slopeWidth, true);
    progressStop(progress, 1.0);
    return r;
}

namespace {

std::string singleHistogramData(const char* header, const LomHistogram& h)
{
    if (h.x.empty()) return {};
    std::string out = headerLine(header);
    for (size_t i = 0; i < h.x.size(); ++i) out += fixedDataLine({h.x[i], h.count[i]});
    return out;
}

std::string slopeHistogramData(const LomResult& r)
{
    if (r.slopeTHist.x.empty()) return {};
    std::string out = headerLine("Log(Tk) counts Log(Rk) counts Log(Ck) counts");
    // A histogram shorter than the time-constant one gives 0 for its missing x and count.
    const auto at = [](const LomHistogram& h, size_t i, bool x) {
        if (i >= h.x.size()) return 0.0;
        return x ? h.x[i] : h.count[i];
    };
    // The row count follows the time-constant slope histogram. Each row holds x and count for T,
    // then R, then C.
    for (size_t i = 0; i < r.slopeTHist.x.size(); ++i)
        out += fixedDataLine({at(r.slopeTHist, i, true), at(r.slopeTHist, i, false), at(r.slopeRHist, i, true),
                              at(r.slopeRHist, i, false), at(r.slopeCHist, i, true), at(r.slopeCHist, i, false)});
    return out;
}

}  // namespace

std::string lomSaveData(const LomResult& result, LomChart chart)
{
    switch (chart) {
    case LomChart::TimeConstants:
        return singleHistogramData("Log(Tk) counts", result.logT);
    case LomChart::Resistances:
        return singleHistogramData("Log(Rk) counts", result.logR);
    case LomChart::Capacitances:
        return singleHistogramData("Log(Ck) counts", result.logC);
    case LomChart::Slopes:
        return slopeHistogramData(result);
    }
    // Reached only for a chart value outside the four named ones.
    return {};
}

std::string lomShortHelpText()
{
    return "LOM Analysis generates plots related to a Local Operating Model.\r\n"
           "The procedure is based on a method described in\r\n"
           "[D. Vladikova, Z. Stoynov, J. Electroanal. Chem. 572 (2004) 377].\r\n"
           "\r\n"
           "If necessary, change an increment in spectral plots and click Recalculate button\r\n"
           "\r\n"
           "See online Help for more information.";
}

}  // namespace quorv
