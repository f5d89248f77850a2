/*
 * Checks how fitting statistics are picked per weighting mode, when the deviation warning shows,
 * how FitStatisticsSums accumulates and reduces residual terms, and how statisticsLines formats
 * the figures.
 */
#include "fitting/fit_statistics.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorv {
namespace {

// The fields are complex, real, imaginary, parametric and amplitude, in that order; every value
// differs, so a returned number tells which field a mode picked.
const FitStatistics kReduced = {1.0, 2.0, 3.0, 4e-4, 5e-4};

struct ModeCase {
    const char* name;
    Weighting mode;
    double warningStatistic;    // Q_a for every mode but parametric
    double referenceStatistic;  // S0 of the parameter errors
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class StatisticsByMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(StatisticsByMode, ChoosesTheModesStatistic)
{
    const ModeCase& c = GetParam();
    EXPECT_EQ(warningStatistic(kReduced, c.mode), c.warningStatistic);
    EXPECT_EQ(referenceStatistic(kReduced, c.mode), c.referenceStatistic);
}

// Unweighted warns on the amplitude figure but refers to the complex one; Parametric uses the
// parametric figure for both; Amplitude and Customized use the amplitude figure for both.
INSTANTIATE_TEST_SUITE_P(Modes, StatisticsByMode,
                         ::testing::Values(ModeCase{"Unweighted", Weighting::Unweighted, 5e-4, 1.0},
                                           ModeCase{"Amplitude", Weighting::Amplitude, 5e-4, 5e-4},
                                           ModeCase{"Parametric", Weighting::Parametric, 4e-4, 4e-4},
                                           ModeCase{"Customized", Weighting::Customized, 5e-4, 5e-4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The threshold 4e-4 is 0.02 squared and strict: exactly 4e-4 passes and 4.0001e-4 warns; a NaN
// figure warns as well.
TEST(DeviationWarning, ShownAboveTwoPercentSquaredOrForNaN)
{
    FitStatistics s;
    s.amplitude = 4e-4;
    EXPECT_FALSE(deviationWarning(s, Weighting::Amplitude));
    s.amplitude = 4.0001e-4;
    EXPECT_TRUE(deviationWarning(s, Weighting::Amplitude));
    EXPECT_TRUE(deviationWarning(s, Weighting::Unweighted));
    EXPECT_FALSE(deviationWarning(s, Weighting::Parametric));
    s.parametric = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(deviationWarning(s, Weighting::Parametric));
}

TEST(FitStatisticsSums, SkipsZeroDivisorsAndReduces)
{
    FitStatisticsSums sums;
    sums.add(3.0, 4.0, 2.0, 2.0);  // a = 1, b = 2
    sums.add(0.0, 2.0, 1.0, 1.0);  // a = -1, b = 1: no parametric term
    sums.add(0.0, 0.0, 1.0, 0.0);  // a = -1: neither parametric nor amplitude
    // Each sum is divided by the given count. The residual pairs (1, 2), (-1, 1) and (-1, 0) give
    // complex (5 + 2 + 1) / 2 = 4; amplitude and parametric terms divide by squares of the first
    // two arguments, and a term is dropped when its divisor is zero.
    const FitStatistics r = sums.reduced(2);
    EXPECT_DOUBLE_EQ(r.complex, (5.0 + 2.0 + 1.0) / 2);
    EXPECT_DOUBLE_EQ(r.real, 3.0 / 2);
    EXPECT_DOUBLE_EQ(r.imaginary, 5.0 / 2);
    EXPECT_DOUBLE_EQ(r.amplitude, (5.0 / 25 + 2.0 / 4) / 2);
    EXPECT_DOUBLE_EQ(r.parametric, (1.0 / 9 + 4.0 / 16) / 2);
}

TEST(StatisticsLines, ShortFormWithTheCallersSeparator)
{
    const FitStatistics s = {1.25, 123456.7, 0.000123456, 0.0, 1.5e-5};
    // The separator replaces the decimal point, large values take exponent form, and zero prints
    // as 0; the extra line comes last, and an empty one is left out, which gives six lines.
    const std::vector<std::string> lines = statisticsLines(s, "number of iterations =7", ',');
    const std::vector<std::string> expected = {"Statistics of the model:",     "r^2 (complex) = 1,25",
                                               "r^2 (Z** values) = 1,2346E05", "r^2 (Z* values) = 0,00012346",
                                               "r^2 (parametric) = 0",         "r^2 (amplitude) = 1,5E-05",
                                               "number of iterations =7"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(statisticsLines(s, "").size(), 6u);
}

}  // namespace
}  // namespace quorv
