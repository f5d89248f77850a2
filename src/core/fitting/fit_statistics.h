#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fitting/weighting.h"

namespace quorv {

// The five goodness-of-fit sums over the measured points, with a = R - r, b = X - x:
//   complex    Q_c = sum a^2 + b^2
//   imaginary  Q_X = sum b^2
//   real       Q_R = sum a^2
//   parametric Q_p = sum a^2/R^2 + b^2/X^2   (points with R = 0 or X = 0 skipped)
//   amplitude  Q_a = sum (a^2 + b^2)/(R^2 + X^2)   (points with R^2 + X^2 = 0 skipped)
// After a fit they are reduced: divided by N - P.
struct FitStatistics {
    double complex = 0.0;
    double imaginary = 0.0;
    double real = 0.0;
    double parametric = 0.0;
    double amplitude = 0.0;
};

// The five statistics as one list, in the statistics box's order: the key of the
// JSON and CSV output, the box's name, and the member.
struct StatisticEntry {
    const char* key;   // "complex"
    const char* name;  // "r^2 (complex)"
    double FitStatistics::*value;
};
inline constexpr StatisticEntry kStatisticTable[] = {
    {"complex", "r^2 (complex)", &FitStatistics::complex},
    {"imaginary", "r^2 (Z** values)", &FitStatistics::imaginary},
    {"real", "r^2 (Z* values)", &FitStatistics::real},
    {"parametric", "r^2 (parametric)", &FitStatistics::parametric},
    {"amplitude", "r^2 (amplitude)", &FitStatistics::amplitude},
};

// {"complex": 1.2e-05, "imaginary": ..., ...}: the five statistics as one JSON object
// with the table's keys, in its order.
std::string statisticsJsonObject(const FitStatistics& statistics);

// Accumulates the sums point by point in extended precision.
class FitStatisticsSums {
public:
    void add(double R, double X, double r, double x);
    // Every sum divided by degreesOfFreedom (N - P).
    FitStatistics reduced(std::size_t degreesOfFreedom) const;

private:
    long double complex_ = 0.0L, imaginary_ = 0.0L, real_ = 0.0L, parametric_ = 0.0L, amplitude_ = 0.0L;
};

// The deviation warning: "Warning:" and its text, shown when the statistic of the
// weighting mode exceeds (2 %)^2 or is not a number.
inline constexpr const char* kDeviationWarningLabel = "Warning:";
inline constexpr const char* kDeviationWarningText =
    "The relative deviation of the calculated spectrum from the measured data exceeds 2%";
inline constexpr double kDeviationWarningLimit = 4e-4;

// The statistic the warning tests: parametric for the parametric mode, amplitude for
// every other mode.
double warningStatistic(const FitStatistics& reduced, Weighting mode);
bool deviationWarning(const FitStatistics& reduced, Weighting mode);

// The reference misfit S0 of the parameter errors (and the statistic of a results line):
// complex when unweighted, parametric when parametric, amplitude otherwise.
double referenceStatistic(const FitStatistics& reduced, Weighting mode);

// The lines of the statistics box: the heading, the five reduced statistics in the short
// number format, and the iteration report when there is one.
std::vector<std::string> statisticsLines(const FitStatistics& reduced, const std::string& iterationReport,
                                         char decimalSeparator = '.');

}  // namespace quorv
