#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "analyses/linear_kk.h"
#include "files/data_reader.h"
#include "files/text_file.h"
#include "support/error.h"
#include "test_impedance_data.h"

namespace quorv {
namespace {

using namespace testing_spectra;

ExactDecimal decimal(const char* text) { return ExactDecimal::of(text); }

double largestMagnitude(const std::vector<double>& v)
{
    double m = 0.0;
    for (double x : v) m = std::fmax(m, std::fabs(x));
    return m;
}

struct CountCase {
    const char* name;
    size_t points;
    const char* ratio;
    int expected;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class TimeConstantCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(TimeConstantCountTest, RoundsHalfToEven)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(linearKkTimeConstantCount(c.points, decimal(c.ratio)), c.expected);
}

const CountCase kCounts[] = {
    {"TwentyFiveAtHalf", 25, "0.5", 12},
    {"FiftyAtHalf", 50, "0.5", 25},
    {"ThreeAtHalf", 3, "0.5", 2},
    {"SevenAtHalf", 7, "0.5", 4},
    {"TenAtOne", 10, "1", 10},
    // 45 * 0.7 is 31.5 as typed, a tie that goes to even (in binary it is below 31.5).
    {"FortyFiveAtSevenTenths", 45, "0.7", 32},
    {"FortyFiveAtSevenTenthsWritten", 45, "70e-2", 32},
    {"FifteenAtSevenTenths", 15, "0.7", 10},  // 10.5 -> 10
};
INSTANTIATE_TEST_SUITE_P(Table, TimeConstantCountTest, testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinearKkOmegas, AreLogEvenWithTheMeasuredEndsAndFollowTheDataOrder)
{
    const auto up = linearKkCharacteristicOmegas(1.0, 1e4, 5);
    ASSERT_EQ(up.size(), 5u);
    EXPECT_EQ(up.front(), 1.0);
    EXPECT_EQ(up.back(), 1e4);
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(std::log10(up[static_cast<size_t>(k)]), k, 1e-14);
    const auto down = linearKkCharacteristicOmegas(1e4, 1.0, 5);
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(down[k], up[4 - k], 1e-10 * up[4 - k]);
    const auto two = linearKkCharacteristicOmegas(3.0, 300.0, 2);
    EXPECT_EQ(two, (std::vector<double>{3.0, 300.0}));
}

// Voigt elements at exactly the chosen time constants are represented exactly by
// both fits. The element of the highest characteristic frequency gives its
// real-part column to the series resistance, so the spectrum holds the other M-1
// elements, the same set for both storage orders.
TEST(LinearKk, SeriesVoigtElementsAtTheChosenTimeConstantsGiveRoundingLevelResiduals)
{
    for (bool descending : {false, true}) {
        auto omegas = logOmegas(0.01, 1e5, 41);
        if (descending) std::reverse(omegas.begin(), omegas.end());
        const int m = linearKkTimeConstantCount(omegas.size(), decimal("0.5"));
        const auto wk = linearKkCharacteristicOmegas(omegas.front(), omegas.back(), m);
        const double highest = *std::max_element(wk.begin(), wk.end());
        std::vector<std::pair<double, double>> elements;
        for (int k = 0; k < m; ++k)
            if (wk[static_cast<size_t>(k)] != highest)
                elements.push_back({10.0 + 5.0 * k, 1.0 / wk[static_cast<size_t>(k)]});
        ASSERT_EQ(elements.size(), static_cast<size_t>(m - 1));
        const LinearKkResult r = runLinearKk(voigtSpectrum(omegas, 7.0, elements), decimal("0.5"));
        EXPECT_EQ(r.timeConstantCount, m);
        EXPECT_LT(largestMagnitude(r.deltaRe), 1e-9) << descending;
        EXPECT_LT(largestMagnitude(r.deltaIm), 1e-9) << descending;
    }
}

// A drift over the measurement time (here a growth with the point index, as from
// a film forming while the points are taken) is not causal: large residuals.
TEST(LinearKk, ASpectrumWithADriftGivesLargeResiduals)
{
    const auto omegas = logOmegas(0.01, 1e5, 41);
    MeasuredSpectrum s = reversed(voigtSpectrum(omegas, 10.0, {{100.0, 1e-3}, {50.0, 0.5}}));
    for (size_t i = 0; i < s.size(); ++i) {
        const double growth = 1.0 + 0.5 * static_cast<double>(i) / s.size();
        s.re[i] *= growth;
        s.negIm[i] *= growth;
    }
    const LinearKkResult r = runLinearKk(s, decimal("0.5"));
    EXPECT_GT(std::fmax(largestMagnitude(r.deltaIm), largestMagnitude(r.deltaRe)), 5.0);
}

// Both fits use the same time constants for both storage orders (the real part
// without the element of the highest frequency): the residuals agree point by point.
TEST(LinearKk, AscendingAndDescendingStorageGiveTheSameResiduals)
{
    const auto omegas = logOmegas(0.1, 1e4, 30);
    MeasuredSpectrum up = voigtSpectrum(omegas, 5.0, {{80.0, 2e-3}, {40.0, 0.07}});
    for (size_t i = 0; i < up.size(); ++i) {  // not KK-exact
        up.negIm[i] *= 1.0 + 0.01 * std::sin(3.0 * i);
        up.re[i] *= 1.0 + 0.01 * std::cos(2.0 * i);
    }
    for (const char* ratio : {"0.3", "0.5", "0.7"}) {
        const LinearKkResult a = runLinearKk(up, decimal(ratio));
        const LinearKkResult d = runLinearKk(reversed(up), decimal(ratio));
        ASSERT_EQ(a.frequency.size(), d.frequency.size());
        const size_t n = a.frequency.size();
        EXPECT_GT(largestMagnitude(a.deltaIm), 0.1);
        EXPECT_GT(largestMagnitude(a.deltaRe), 0.1);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(a.frequency[i], d.frequency[n - 1 - i]);
            EXPECT_NEAR(a.deltaIm[i], d.deltaIm[n - 1 - i], 1e-8) << ratio << " point " << i;
            EXPECT_NEAR(a.deltaRe[i], d.deltaRe[n - 1 - i], 1e-8) << ratio << " point " << i;
        }
    }
}

// With ratio 1 the real-part system is square: the fit passes through the data.
TEST(LinearKk, RatioOneFitsTheRealPartThroughEveryPoint)
{
    const auto omegas = logOmegas(1.0, 1e4, 12);
    MeasuredSpectrum s = voigtSpectrum(omegas, 5.0, {{80.0, 2e-3}});
    for (size_t i = 0; i < s.size(); ++i) s.re[i] += 0.3 * std::cos(2.0 * i);
    const LinearKkResult r = runLinearKk(s, decimal("1"));
    EXPECT_EQ(r.timeConstantCount, 12);
    EXPECT_LT(largestMagnitude(r.deltaRe), 1e-6);
}

TEST(LinearKk, SaveDataHasAHeaderAndOneFixedFormLinePerPointInDataOrder)
{
    const auto omegas = logOmegas(1.0, 1000.0, 9);
    const LinearKkResult r = runLinearKk(reversed(voigtSpectrum(omegas, 1.0, {{10.0, 0.01}})), decimal("0.5"));
    const std::string text = linearKkSaveData(r);
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        lines.push_back(line.substr(0, line.size() - 1));
    }
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Freq dIm dRe");
    EXPECT_EQ(lines[1].size(), 3u * 23 + 2);
    EXPECT_NEAR(std::stod(lines[1].substr(0, 23)), hertzFrequency(omegas.back()), 1e-10);
    EXPECT_NEAR(std::stod(lines[9].substr(0, 23)), hertzFrequency(omegas.front()), 1e-13);
    EXPECT_NEAR(std::stod(lines[1].substr(24, 23)), r.deltaIm.front(), 1e-13 * std::fabs(r.deltaIm.front()) + 1e-300);
    EXPECT_NEAR(std::stod(lines[1].substr(48, 23)), r.deltaRe.front(), 1e-13 * std::fabs(r.deltaRe.front()) + 1e-300);
    EXPECT_EQ(linearKkSaveData(LinearKkResult{}), "");
}

struct FailureCase {
    const char* name;
    size_t points;
    const char* ratio;
    const char* message;  // prefix
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LinearKkFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(LinearKkFailureTest, RaisesAClearMessage)
{
    const FailureCase& c = GetParam();
    MeasuredSpectrum s =
        voigtSpectrum(logOmegas(1.0, 100.0, static_cast<int>(std::max<size_t>(c.points, 2))), 1.0, {{10.0, 0.01}});
    s.resize(c.points);
    try {
        runLinearKk(s, decimal(c.ratio));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
}

const FailureCase kFailures[] = {
    {"Empty", 0, "0.5", "No data"},
    {"ZeroRatio", 10, "0", "Invalid N/M ratio"},
    {"NegativeRatio", 10, "-0.5", "Invalid N/M ratio"},
    {"RatioAboveOne", 10, "1.5", "Invalid N/M ratio"},
    {"RatioJustAboveOne", 10, "1.00000000000000000001", "Invalid N/M ratio"},  // 1 in binary
    {"OneTimeConstant", 2, "0.5", "Too few points"},
    {"SinglePoint", 1, "1", "Too few points"},
};
INSTANTIATE_TEST_SUITE_P(Table, LinearKkFailureTest, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinearKk, RejectsNonPositiveFrequencies)
{
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 100.0, 6), 1.0, {{10.0, 0.01}});
    s.omega[2] = 0.0;
    EXPECT_THROW(runLinearKk(s, decimal("0.5")), Error);
}

// A component of exactly 0 has no relative residual: it is given as 0 and counted.
TEST(LinearKk, ZeroComponentsGiveZeroResidualsAndAreCounted)
{
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e4, 10), 0.0, {{10.0, 0.01}});
    s.negIm[3] = 0.0;
    s.re[5] = 0.0;
    const LinearKkResult r = runLinearKk(s, decimal("0.5"));
    EXPECT_EQ(r.deltaIm[3], 0.0);
    EXPECT_EQ(r.deltaRe[5], 0.0);
    EXPECT_EQ(r.undefinedResiduals, 2u);
    for (size_t i = 0; i < s.size(); ++i) EXPECT_TRUE(std::isfinite(r.deltaRe[i]) && std::isfinite(r.deltaIm[i]));
}

TEST(LinearKk, StopsWhenThePollAsks)
{
    const MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e4, 300), 1.0, {{10.0, 0.01}});
    for (const int stopAt : {0, 1, 3}) {
        int polls = 0;
        const LinearKkResult r = runLinearKk(s, decimal("1"), [&polls, stopAt](double) { return polls++ == stopAt; });
        EXPECT_TRUE(r.stopped) << stopAt;
        EXPECT_TRUE(r.frequency.empty()) << stopAt;
        EXPECT_EQ(polls, stopAt + 1);
    }
}

TEST(LinearKk, ReportsProgressFromZeroToOne)
{
    const MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e4, 400), 1.0, {{10.0, 0.01}});
    std::vector<double> fractions;
    const LinearKkResult r = runLinearKk(s, decimal("1"), [&fractions](double f) {
        fractions.push_back(f);
        return false;
    });
    ASSERT_FALSE(r.stopped);
    ASSERT_GT(fractions.size(), 10u);
    EXPECT_EQ(fractions.front(), 0.0);
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
}

// A problem whose arrays exceed the budget is refused before anything is allocated,
// with the size it would need.
TEST(LinearKk, RefusesAProblemAboveTheMemoryBudget)
{
    const MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e4, 2000), 1.0, {{10.0, 0.01}});
    // The design array of 16 MB and at most 10 MB of work beside it.
    const double needed = linearKkMemoryBytes(2000, 1000);
    EXPECT_GT(needed, 26e6);
    EXPECT_LT(needed, 27e6);
    try {
        runLinearKk(s, decimal("0.5"), {}, 10'000'000);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "The KK test of 2000 points needs 0.0265 GB; reduce the ratio or use a fragment");
    }
    EXPECT_FALSE(runLinearKk(s, decimal("0.5"), {}, 27'000'000).stopped);
    // 100,000 points at ratio 0.5 would need 40 GB: refused by the default budget of
    // any machine below 80 GB, at once.
    EXPECT_GT(linearKkMemoryBytes(100000, 50000), 40e9);
}

// The residuals agree with those the earlier unblocked Golub-Reinsch solver gave,
// kept in tests/fixtures/kk_reference as "Save Data" files. Where the truncated
// problem is well determined (ratios up to 0.5) they agree to 1e-9 percentage
// points. At higher ratios and on noisy data, singular values just above the
// threshold are kept and the fit depends on rounding: the earlier solver itself
// moved by as much when the same rows were stored in reverse order (2e-6 points for
// coating_two_arcs at ratio 1, 0.4 points for the noisy spectrum). There the bound
// is that sensitivity, and the residuals' root mean square agrees to 2 %.
struct ReferenceCase {
    const char* spectrum;
    const char* ratio;
    double tolerance;  // percentage points
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.spectrum << " at " << c.ratio; }

class LinearKkReferenceTest : public testing::TestWithParam<ReferenceCase> {};

std::vector<std::vector<double>> savedColumns(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;) row.push_back(v);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

double rootMeanSquare(const std::vector<std::vector<double>>& rows, size_t column)
{
    double sum = 0.0;
    for (const auto& row : rows) sum += row[column] * row[column];
    return std::sqrt(sum / static_cast<double>(rows.size()));
}

TEST_P(LinearKkReferenceTest, MatchesTheEarlierSolver)
{
    const ReferenceCase& c = GetParam();
    const std::string root = std::string(QUORV_SOURCE_DIR) + "/";
    const std::string folder = root + "tests/fixtures/kk_reference/";
    const std::string name = c.spectrum;
    const std::string own = folder + name + ".txt";
    const MeasuredSpectrum s = loadSpectrumOrThrow(fileExists(own) ? own : root + "examples/" + name + ".txt");
    const auto expected = savedColumns(readTextFile(folder + name + "_ratio_" + c.ratio + ".txt"));
    const auto actual = savedColumns(linearKkSaveData(runLinearKk(s, decimal(c.ratio))));
    ASSERT_EQ(actual.size(), s.size());
    ASSERT_EQ(expected.size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(actual[i][1], expected[i][1], c.tolerance) << "dIm at point " << i + 1;
        EXPECT_NEAR(actual[i][2], expected[i][2], c.tolerance) << "dRe at point " << i + 1;
    }
    for (size_t column : {1, 2})
        EXPECT_NEAR(rootMeanSquare(actual, column), rootMeanSquare(expected, column),
                    0.02 * rootMeanSquare(expected, column) + c.tolerance);
}

const ReferenceCase kReferenceCases[] = {
    {"coating_two_arcs", "0.3", 1e-9},
    {"coating_two_arcs", "0.5", 1e-9},
    {"coating_two_arcs", "0.7", 1e-8},
    {"coating_two_arcs", "1", 1e-5},
    {"randles_cpe_warburg", "0.3", 1e-9},
    {"randles_cpe_warburg", "0.5", 1e-9},
    {"randles_cpe_warburg", "0.7", 1e-8},
    {"randles_cpe_warburg", "1", 1e-5},
    {"voigt_rc", "0.3", 1e-9},
    {"voigt_rc", "0.5", 1e-9},
    {"voigt_rc", "0.7", 1e-8},
    {"voigt_rc", "1", 1e-5},
    {"arcs_noisy_300", "0.5", 0.4},
    {"arcs_noisy_300", "1", 0.4},
};
INSTANTIATE_TEST_SUITE_P(Files, LinearKkReferenceTest, testing::ValuesIn(kReferenceCases), [](const auto& info) {
    std::string n = std::string(info.param.spectrum) + "_" + info.param.ratio;
    std::replace(n.begin(), n.end(), '.', '_');
    return n;
});

TEST(LinearKkRatio, ParsesTheRatioTextStrictly)
{
    ASSERT_TRUE(parseKkRatio("0.5"));
    EXPECT_EQ(parseKkRatio("0.5")->toDouble(), 0.5);
    EXPECT_FALSE(parseKkRatio("0,5"));
    EXPECT_FALSE(parseKkRatio("half"));
}

}  // namespace
}  // namespace quorv
