#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <sstream>
#include <string>

#include "analyses/lom.h"
#include "support/error.h"
#include "test_impedance_data.h"

namespace quorv {
namespace {

using namespace testing_spectra;

ExactDecimal decimal(const char* text) { return ExactDecimal::of(text); }

double total(const std::vector<double>& count) { return std::accumulate(count.begin(), count.end(), 0.0); }
double total(const LomHistogram& h) { return total(h.count); }

int nonZeroBins(const LomHistogram& h)
{
    int n = 0;
    for (double c : h.count) n += c != 0.0;
    return n;
}

struct BinCountCase {
    const char* name;
    const char* increment;
    int bins;  // value and slope bins alike
};

void PrintTo(const BinCountCase& c, std::ostream* os) { *os << c.name; }

class LomBinCountTest : public testing::TestWithParam<BinCountCase> {};

TEST_P(LomBinCountTest, FollowsTheIncrement)
{
    const BinCountCase& c = GetParam();
    const double inc = decimal(c.increment).toDouble();
    const LomResult r = runLom(voigtSpectrum(logOmegas(1.0, 1e3, 5), 1.0, {{10.0, 0.01}}), decimal(c.increment));
    EXPECT_EQ(r.valueBins, c.bins);
    EXPECT_EQ(r.slopeBins, c.bins);
    EXPECT_EQ(r.logT.x.size(), static_cast<size_t>(c.bins));
    EXPECT_EQ(r.slopeCHist.x.size(), static_cast<size_t>(c.bins));
    EXPECT_DOUBLE_EQ(r.logT.x.front(), -12.0 + inc / 2);
    EXPECT_DOUBLE_EQ(r.slopeTHist.x.front(), -2.0 + r.slopeWidth / 2);
    EXPECT_DOUBLE_EQ(r.slopeCHist.x.front(), 1.0 - r.slopeTHist.x.front());
}

// K = 18 / inc rounded as the decimal typed, ties to even.
const BinCountCase kBinCounts[] = {
    {"Tenth", "0.1", 180},
    {"One", "1", 18},
    {"Two", "2", 9},
    {"NotDividingEighteen", "0.8", 22},  // 22.5 rounds to even
    {"RoundingUp", "0.7", 26},           // 25.71
    {"DecimalTie", "0.288", 62},         // 62.5 as typed; above it in binary
    {"Smallest", "0.001", 18000},
};
INSTANTIATE_TEST_SUITE_P(Table, LomBinCountTest, testing::ValuesIn(kBinCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// One Voigt element R/(1 + j omega tau): y/omega = tau ReZ, so every local time
// constant is tau and all T counts fall into the bin holding log10 tau.
TEST(Lom, OneVoigtElementPutsAllTimeConstantsIntoOneBin)
{
    const double tau = std::pow(10.0, -3.05);
    for (bool descending : {false, true}) {
        MeasuredSpectrum s = voigtSpectrum(logOmegas(0.1, 1e5, 31), 0.0, {{250.0, tau}});
        if (descending) s = reversed(s);
        const LomResult r = runLom(s, decimal("0.1"));
        // Differences of a nearly flat real part at the spectrum's ends cost digits.
        for (double t : r.timeConstant) EXPECT_NEAR(t, tau, 1e-8 * tau);
        EXPECT_EQ(total(r.logT), 31.0);
        ASSERT_EQ(nonZeroBins(r.logT), 1);
        for (size_t i = 0; i < r.logT.x.size(); ++i)
            if (r.logT.count[i] != 0.0) {
                EXPECT_NEAR(r.logT.x[i], -3.05, 1e-9);
            }
        for (double slope : r.slopeT) EXPECT_NEAR(slope, 0.0, 1e-6);
    }
}

struct ValueCase {
    const char* name;
    double e;
    int bin;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class LomValueBinTest : public testing::TestWithParam<ValueCase> {};

// inc = 0.1, K = 180: bin i covers (i 0.1 - 12, (i+1) 0.1 - 12], the end bins
// take everything beyond them.
TEST_P(LomValueBinTest, CountsByTheEdgeRules)
{
    const ValueCase& c = GetParam();
    std::vector<double> count(180, 0.0);
    countLogValue(c.e, 0.1, count);
    for (int i = 0; i < 180; ++i) EXPECT_EQ(count[static_cast<size_t>(i)], i == c.bin ? 1.0 : 0.0) << "bin " << i;
}

const ValueCase kValues[] = {
    {"FarBelow", -40.0, 0},
    {"FirstUpperEdge", 0.1 - 12.0, 0},
    {"OnAnInnerEdgeGoesLow", 5 * 0.1 - 12.0, 4},
    {"JustAboveAnInnerEdge", 5 * 0.1 - 12.0 + 1e-9, 5},
    {"Middle", -3.05, 89},
    {"FarAbove", 40.0, 179},
    // The top edge of bin K-2 belongs to it alone.
    {"LastLowerEdge", 179 * 0.1 - 12.0, 178},
    {"JustAboveTheLastLowerEdge", 179 * 0.1 - 12.0 + 1e-9, 179},
};
INSTANTIATE_TEST_SUITE_P(Table, LomValueBinTest, testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

// For every increment the window accepts, the bins tile -12 ... 6 (slopes: -2 ... 2)
// without overlap or gap: values on and beside every edge, and between the edges,
// are each counted exactly once, the last bin taking what lies between its lower
// edge and the end of the range.
class LomBinTiling : public testing::TestWithParam<const char*> {};

std::vector<double> probesAround(double origin, double width, int bins, double end)
{
    std::vector<double> v;
    for (int i = 0; i <= bins + 1; ++i) {
        const double edge = i * width + origin;
        for (double d : {-1e-9, 0.0, 1e-9, width / 2}) v.push_back(edge + d);
    }
    for (double d : {-1e-9, 0.0}) v.push_back(end + d);
    return v;
}

TEST_P(LomBinTiling, CountsEveryValueExactlyOnce)
{
    const ExactDecimal increment = decimal(GetParam());
    const LomResult r = runLom(voigtSpectrum(logOmegas(1.0, 1e3, 5), 1.0, {{10.0, 0.01}}), increment);
    const double inc = r.increment;
    std::vector<double> count(static_cast<size_t>(r.valueBins), 0.0);
    size_t values = 0;
    for (double e : probesAround(-12.0, inc, r.valueBins, 6.0)) {
        countLogValue(e, inc, count);
        ASSERT_EQ(total(count), static_cast<double>(++values)) << "log value " << e;
    }
    // Just below 6 is the last bin's, whether it is narrower or wider than inc.
    std::vector<double> top(count.size(), 0.0);
    countLogValue(6.0 - 1e-9, inc, top);
    EXPECT_EQ(top.back(), 1.0);

    std::vector<double> slopes(static_cast<size_t>(r.slopeBins), 0.0);
    size_t inRange = 0;
    for (double s : probesAround(-2.0, r.slopeWidth, r.slopeBins, 2.0)) {
        countSlope(s, r.slopeWidth, slopes);
        if (s >= -2.0 && s <= 2.0) ++inRange;
        ASSERT_EQ(total(slopes), static_cast<double>(inRange)) << "slope " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Increments, LomBinTiling,
                         testing::Values("0.001", "0.007", "0.01", "0.02", "0.05", "0.1", "0.2", "0.25", "0.288", "0.3",
                                         "0.35", "0.5", "0.7", "0.8", "1", "1.3", "1.9", "2"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return "Increment" + name;
                         });

TEST(LomSlopeBins, CountOnlySlopesBetweenMinusTwoAndTwo)
{
    const double r = 1.0 / 4.5;
    std::vector<double> count(18, 0.0);
    for (double s : {-2.5, 2.5, 10.0}) countSlope(s, r, count);
    EXPECT_EQ(std::accumulate(count.begin(), count.end(), 0.0), 0.0);
    countSlope(-2.0, r, count);
    countSlope(2.0, r, count);
    countSlope(0.0, r, count);
    EXPECT_EQ(count.front(), 1.0);
    EXPECT_EQ(count.back(), 1.0);
    EXPECT_EQ(count[8], 1.0);  // 0 is the top edge of bin 8: (8r - 2, 9r - 2]
}

// Equal neighbouring frequencies and a flat real part leave derivatives undefined:
// those points are left out, nothing is NaN.
TEST(Lom, UndefinedLocalParametersAreLeftOut)
{
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e4, 12), 5.0, {{100.0, 1e-3}});
    s.omega[6] = s.omega[4];  // point 5's central difference spans no frequency
    s.re[9] = s.re[11];       // the last point's real part is flat: a = 0
    s.re[10] = s.re[11];
    const LomResult r = runLom(s, decimal("0.1"));
    EXPECT_EQ(r.timeConstant[5], 0.0);
    EXPECT_EQ(r.timeConstant[11], 0.0);
    for (const auto* v : {&r.timeConstant, &r.resistance, &r.capacitance, &r.slopeT, &r.slopeR, &r.slopeC})
        for (double x : *v) EXPECT_TRUE(std::isfinite(x));
    EXPECT_LE(total(r.logT), 10.0);
    EXPECT_EQ(r.slopeT[4], kLomSlopeNotFormed);  // its neighbour 5 has no T
}

struct FailureCase {
    const char* name;
    size_t points;
    const char* increment;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LomFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(LomFailureTest, RaisesAClearMessage)
{
    const FailureCase& c = GetParam();
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 100.0, 4), 1.0, {{10.0, 0.01}});
    s.resize(c.points);
    try {
        runLom(s, decimal(c.increment));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

const FailureCase kFailures[] = {
    {"Empty", 0, "0.1", "No data"},
    {"OnePoint", 1, "0.1", "The LOM analysis needs at least 2 points"},
    {"ZeroIncrement", 4, "0", "Invalid increment"},
    {"NegativeIncrement", 4, "-0.1", "Invalid increment"},
    {"TinyIncrement", 4, "1e-9", "Invalid increment"},
    {"JustBelowTheSmallest", 4, "0.00099999999999999999999", "Invalid increment"},  // 0.001 in binary
    {"LargeIncrement", 4, "3", "Invalid increment"},
    {"JustAboveTwo", 4, "2.00000000000000000001", "Invalid increment"},  // 2 in binary
};
INSTANTIATE_TEST_SUITE_P(Table, LomFailureTest, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lom, IncrementTextRules)
{
    EXPECT_EQ(normaliseLomIncrementText("3"), "2");
    EXPECT_EQ(normaliseLomIncrementText("abc"), "0.1");
    EXPECT_EQ(normaliseLomIncrementText("0.25"), "0.25");
    EXPECT_EQ(normaliseLomIncrementText("2"), "2");
    EXPECT_EQ(normaliseLomIncrementText("2.00000000000000000001"), "2");
    EXPECT_EQ(normaliseLomIncrementText("0.288"), "0.288");
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

TEST(Lom, SaveDataOfEachChart)
{
    const LomResult r = runLom(voigtSpectrum(logOmegas(1.0, 1e3, 8), 1.0, {{10.0, 0.01}}), decimal("1"));
    const auto t = linesOf(lomSaveData(r, LomChart::TimeConstants));
    ASSERT_EQ(t.size(), 19u);
    EXPECT_EQ(t[0], "Log(Tk) counts\r");
    EXPECT_EQ(t[1].size(), 2u * 23 + 1 + 1);
    EXPECT_EQ(linesOf(lomSaveData(r, LomChart::Resistances))[0], "Log(Rk) counts\r");
    EXPECT_EQ(linesOf(lomSaveData(r, LomChart::Capacitances))[0], "Log(Ck) counts\r");
    const auto s = linesOf(lomSaveData(r, LomChart::Slopes));
    ASSERT_EQ(s.size(), 19u);
    EXPECT_EQ(s[0], "Log(Tk) counts Log(Rk) counts Log(Ck) counts\r");
    EXPECT_EQ(s[1].size(), 6u * 23 + 5 + 1);
    // The fifth field is the mirrored position 1 - c of the first slope bin.
    EXPECT_NEAR(std::stod(s[1].substr(4 * 24, 23)), 1.0 - (-2.0 + 0.5 / 4.5), 1e-13);
    EXPECT_EQ(lomSaveData(LomResult{}, LomChart::Slopes), "");
}

TEST(Lom, StopsAtAnyPollAndReportsProgressToTheEnd)
{
    const MeasuredSpectrum s = voigtSpectrum(logOmegas(0.1, 1e5, 31), 5.0, {{100.0, 1e-3}});
    const ExactDecimal inc = *parseLomIncrement("0.1");
    std::vector<double> fractions;
    ASSERT_FALSE(runLom(s, inc, [&fractions](double f) {
                     fractions.push_back(f);
                     return false;
                 }).stopped);
    EXPECT_EQ(fractions.back(), 1.0);
    for (size_t stopAt = 0; stopAt + 1 < fractions.size(); ++stopAt) {
        size_t polls = 0;
        const LomResult r = runLom(s, inc, [&polls, stopAt](double) { return polls++ == stopAt; });
        EXPECT_TRUE(r.stopped) << stopAt;
        EXPECT_TRUE(r.logT.count.empty()) << stopAt;
    }
}

}  // namespace
}  // namespace quorv
