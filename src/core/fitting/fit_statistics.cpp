/*
 * Computes and presents the goodness-of-fit statistics. FitStatisticsSums gathers five
 * squared-residual sums point by point in long double, and reduced divides them by the degrees of
 * freedom. The free functions choose which reduced statistic a weighting mode uses for the warning
 * or as the reference. They also render all five statistics as JSON or as statistics-box lines, in
 * kStatisticTable's order.
 */
#include "fitting/fit_statistics.h"

#include <cmath>

#include "text/json_text.h"
#include "text/number_format.h"

namespace quorv {

void FitStatisticsSums::add(double R, double X, double r, double x)
{
    // The differences are taken in long double, so nearly equal measured and calculated values
    // lose less to rounding.
    const long double a = static_cast<long double>(R) - r;
    const long double b = static_cast<long double>(X) - x;
    const long double R2 = static_cast<long double>(R) * R;
    const long double X2 = static_cast<long double>(X) * X;
    complex_ += a * a + b * b;
    // A point with R = X = 0 adds nothing here, which avoids a division by zero, yet it still
    // counts in the complex, real and imaginary sums.
    if (R2 + X2 != 0.0L) amplitude_ += (a * a + b * b) / (R2 + X2);
    // Both components must be non-zero; a point with R = 5 and X = 0 adds no parametric term.
    if (R2 != 0.0L && X2 != 0.0L) parametric_ += a * a / R2 + b * b / X2;
    imaginary_ += b * b;
    real_ += a * a;
}

FitStatistics FitStatisticsSums::reduced(std::size_t degreesOfFreedom) const
{
    // Zero degrees of freedom give infinity for a non-zero sum and NaN for a zero one.
    const long double d = static_cast<long double>(degreesOfFreedom);
    return {static_cast<double>(complex_ / d), static_cast<double>(imaginary_ / d), static_cast<double>(real_ / d),
            static_cast<double>(parametric_ / d), static_cast<double>(amplitude_ / d)};
}

double warningStatistic(const FitStatistics& reduced, Weighting mode)
{
    return mode == Weighting::Parametric ? reduced.parametric : reduced.amplitude;
}

bool deviationWarning(const FitStatistics& reduced, Weighting mode)
{
    const double q = warningStatistic(reduced, mode);
    // NaN fails every comparison, so it is tested on its own. The limit 4e-4 is (0.02)^2, so a
    // statistic of 5e-4 warns and 3e-4 does not.
    return std::isnan(q) || q > kDeviationWarningLimit;
}

double referenceStatistic(const FitStatistics& reduced, Weighting mode)
{
    switch (mode) {
    case Weighting::Unweighted:
        return reduced.complex;
    case Weighting::Parametric:
        return reduced.parametric;
    case Weighting::Amplitude:
    case Weighting::Customized:
        // Amplitude and Customized both leave the switch and use the amplitude statistic below.
        break;
    }
    return reduced.amplitude;
}

std::string statisticsJsonObject(const FitStatistics& statistics)
{
    std::string json = "{";
    for (const StatisticEntry& e : kStatisticTable)
        json += (&e == kStatisticTable ? "" : ", ") + jsonString(e.key) + ": " + jsonNumber(statistics.*e.value);
    return json + "}";
}

std::vector<std::string> statisticsLines(const FitStatistics& reduced, const std::string& iterationReport,
                                         char decimalSeparator)
{
    auto shown = [decimalSeparator](double v) { return formatShort(v, decimalSeparator); };
    std::vector<std::string> lines = {"Statistics of the model:"};
    for (const StatisticEntry& e : kStatisticTable)
        lines.push_back(std::string(e.name) + " = " + shown(reduced.*e.value));
    // An empty report adds no line.
    if (!iterationReport.empty()) lines.push_back(iterationReport);
    return lines;
}

}  // namespace quorv
