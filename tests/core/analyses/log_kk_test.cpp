#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iterator>
#include <sstream>
#include <string>

#include "analyses/log_kk.h"
#include "support/error.h"
#include "test_impedance_data.h"

namespace quorv {
namespace {

using namespace testing_spectra;

MeasuredSpectrum resistive(const std::vector<double>& omegas, const std::vector<double>& r)
{
    MeasuredSpectrum s;
    s.omega = omegas;
    s.re = r;
    s.negIm.assign(r.size(), 0.0);
    return s;
}

// A flat phase: q = 0, every weight 1, L = 0, so K is the mean modulus and each
// residual is (|Z_i| - mean) * 100 / |Z_i|.
TEST(LogKk, PureResistanceGivesTheDeviationFromTheMeanModulus)
{
    const auto omegas = logOmegas(1.0, 1e3, 4);
    const LogKkResult constant = runLogKk(resistive(omegas, {50.0, 50.0, 50.0, 50.0}));
    EXPECT_DOUBLE_EQ(constant.modulusScale, 50.0);
    for (double d : constant.residual) EXPECT_EQ(d, 0.0);

    const LogKkResult varying = runLogKk(resistive(omegas, {10.0, 20.0, 30.0, 40.0}));
    EXPECT_DOUBLE_EQ(varying.modulusScale, 25.0);
    // Work runs from the highest frequency down: points 40, 30, 20, 10 Ohm; the first is left out.
    ASSERT_EQ(varying.residual.size(), 3u);
    EXPECT_DOUBLE_EQ(varying.residual[0], (30.0 - 25.0) * 100.0 / 30.0);
    EXPECT_DOUBLE_EQ(varying.residual[2], (10.0 - 25.0) * 100.0 / 10.0);
    EXPECT_DOUBLE_EQ(varying.markerFrequency, hertzFrequency(omegas.back()));
    EXPECT_DOUBLE_EQ(varying.frequency[0], hertzFrequency(omegas[2]));
}

TEST(LogKk, AscendingAndDescendingStorageGiveTheSameResiduals)
{
    const auto omegas = logOmegas(0.05, 2e4, 37);
    const MeasuredSpectrum up = voigtSpectrum(omegas, 12.0, {{150.0, 3e-3}, {60.0, 0.4}});
    const LogKkResult a = runLogKk(up);
    const LogKkResult d = runLogKk(reversed(up));
    ASSERT_EQ(a.residual.size(), up.size() - 1);
    EXPECT_EQ(a.modulusScale, d.modulusScale);
    EXPECT_EQ(a.residual, d.residual);
    EXPECT_EQ(a.frequency, d.frequency);
    for (size_t i = 1; i < a.frequency.size(); ++i) EXPECT_LT(a.frequency[i], a.frequency[i - 1]);
}

// The residuals are relative: scaling the spectrum, even to moduli whose squares
// leave the double range, leaves them unchanged.
TEST(LogKk, ResidualsDoNotDependOnTheScaleOfTheSpectrum)
{
    const MeasuredSpectrum s = voigtSpectrum(logOmegas(0.05, 2e4, 25), 12.0, {{150.0, 3e-3}, {60.0, 0.4}});
    const LogKkResult plain = runLogKk(s);
    for (double k : {1e160, 1e-170}) {
        MeasuredSpectrum scaled = s;
        for (size_t i = 0; i < s.size(); ++i) {
            scaled.re[i] *= k;
            scaled.negIm[i] *= k;
        }
        const LogKkResult r = runLogKk(scaled);
        ASSERT_EQ(r.residual.size(), plain.residual.size());
        for (size_t i = 0; i < r.residual.size(); ++i) EXPECT_NEAR(r.residual[i], plain.residual[i], 1e-9) << k;
    }
}

// Rs + (Rct + Warburg) in parallel with Cdl, 10 Ohm, 100 Ohm, 30 Ohm s^-0.5, 10 uF:
// a causal, consistent spectrum whose phase stays large at low frequencies.
MeasuredSpectrum randlesSpectrum(const std::vector<double>& omegas)
{
    MeasuredSpectrum s;
    for (double w : omegas) {
        const std::complex<double> faradaic = 100.0 + 30.0 * std::complex<double>(1.0, -1.0) / std::sqrt(w);
        const std::complex<double> z = 10.0 + 1.0 / (1.0 / faradaic + std::complex<double>(0.0, w * 1e-5));
        s.omega.push_back(w);
        s.re.push_back(z.real());
        s.negIm.push_back(-z.imag());
    }
    return s;
}

// The phase is integrated over ln omega with its sign: the reconstruction runs on
// through 1 rad/s (0.16 Hz), where an integral over |ln omega| would turn back
// and leave residuals of 85 - 95 % at the lowest frequencies.
TEST(LogKk, AConsistentSpectrumThroughOneRadianPerSecondStaysWithinAFewPerCent)
{
    for (bool descending : {false, true}) {
        MeasuredSpectrum s = randlesSpectrum(logOmegas(1e-3, 1e5, 71));
        if (descending) s = reversed(s);
        const LogKkResult r = runLogKk(s);
        ASSERT_EQ(r.residual.size(), 70u);
        for (size_t i = 0; i < r.residual.size(); ++i)
            EXPECT_LT(std::fabs(r.residual[i]), 3.0) << "at " << r.frequency[i] << " Hz";
    }
}

// Above 1 rad/s ln omega = |ln omega|: the residuals of such spectra are those the
// test has always given (values recorded from the integral over |ln omega|).
TEST(LogKk, SpectraAboveOneRadianPerSecondKeepTheirResiduals)
{
    const LogKkResult r = runLogKk(voigtSpectrum(logOmegas(1.0, 1e5, 11), 12.0, {{150.0, 3e-3}, {60.0, 0.02}}));
    const double recorded[] = {0.93151200577080273, 0.71571018125855823, -0.9407305117182283, -5.9933182702667009,
                               -1.7587620280450089, 6.0245997456403853,  6.7923257102185639,  3.136377041697938,
                               3.4273687280111984,  -0.53003195963327954};
    ASSERT_EQ(r.residual.size(), std::size(recorded));
    for (size_t i = 0; i < r.residual.size(); ++i) EXPECT_NEAR(r.residual[i], recorded[i], 1e-9) << "point " << i;
}

// Steep phase slopes everywhere make every weight exp(-|500 q|) underflow; the
// scale is then still formed from the flattest points.
TEST(LogKk, ScaleStaysDefinedWhenEveryWeightUnderflows)
{
    MeasuredSpectrum s;
    for (int i = 0; i < 8; ++i) {
        s.omega.push_back(100.0 * std::pow(1.001, i));
        const double phi = -1.05 + 0.3 * i;  // q = 300 rad per unit of ln omega
        s.re.push_back(10.0 * std::cos(phi));
        s.negIm.push_back(10.0 * std::sin(phi));
    }
    const LogKkResult r = runLogKk(s);
    EXPECT_TRUE(std::isfinite(r.modulusScale));
    EXPECT_GT(r.modulusScale, 0.0);
    for (double d : r.residual) EXPECT_TRUE(std::isfinite(d));
}

TEST(LogKk, PointsOnTheImaginaryAxisTakeTheLimitingPhase)
{
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e4, 9), 0.0, {{100.0, 1e-2}});
    s.re[4] = 0.0;
    s.re[6] = 0.0;
    s.negIm[6] = 0.0;  // |Z| = 0: no relative residual
    const LogKkResult r = runLogKk(s);
    for (double d : r.residual) EXPECT_TRUE(std::isfinite(d));
    EXPECT_EQ(r.undefinedResiduals, 1u);
}

struct FailureCase {
    const char* name;
    MeasuredSpectrum spectrum;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LogKkFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(LogKkFailureTest, RaisesAClearMessage)
{
    try {
        runLogKk(GetParam().spectrum);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

constexpr const char* kSlopeMessage =
    "The Log-KK test cannot form the phase slope: two points it uses have the same frequency";

const FailureCase kFailures[] = {
    {"Empty", {}, "No data"},
    {"TwoPoints", {{1.0, 2.0}, {1.0, 1.0}, {0.0, 0.0}}, "The Log-KK test needs at least 3 points"},
    {"EqualHighestPair", {{5.0, 5.0, 3.0, 1.0}, {1.0, 1.0, 1.0, 1.0}, {0.1, 0.2, 0.3, 0.4}}, kSlopeMessage},
    {"EqualAroundAPoint", {{3.0, 1.0, 3.0}, {1.0, 1.0, 1.0}, {0.1, 0.2, 0.3}}, kSlopeMessage},
};
INSTANTIATE_TEST_SUITE_P(Table, LogKkFailureTest, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Two equal frequencies in the middle leave every difference quotient formed.
TEST(LogKk, EqualNeighbouringFrequenciesInsideTheSpectrumAreAccepted)
{
    const MeasuredSpectrum s{{4.0, 2.0, 2.0, 1.0}, {1.0, 1.1, 1.2, 1.3}, {0.1, 0.2, 0.3, 0.4}};
    const LogKkResult r = runLogKk(s);
    for (double d : r.residual) EXPECT_TRUE(std::isfinite(d));
}

TEST(LogKk, SaveDataHoldsTheHeaderAndNMinusOneLines)
{
    const LogKkResult r = runLogKk(voigtSpectrum(logOmegas(1.0, 1e3, 7), 1.0, {{10.0, 0.01}}));
    const std::string text = logKkSaveData(r);
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Freq d|Z|\r");
    EXPECT_EQ(lines[1].size(), 2u * 23 + 1 + 1);
    EXPECT_EQ(logKkSaveData(LogKkResult{}), "");
}

// Every poll may stop the test; a stopped test holds no residuals.
TEST(LogKk, StopsAtAnyPollAndReportsProgressToTheEnd)
{
    const MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e5, 11), 12.0, {{150.0, 3e-3}});
    std::vector<double> fractions;
    ASSERT_FALSE(runLogKk(s, [&fractions](double f) {
                     fractions.push_back(f);
                     return false;
                 }).stopped);
    EXPECT_EQ(fractions.back(), 1.0);
    for (size_t stopAt = 0; stopAt + 1 < fractions.size(); ++stopAt) {
        size_t polls = 0;
        const LogKkResult r = runLogKk(s, [&polls, stopAt](double) { return polls++ == stopAt; });
        EXPECT_TRUE(r.stopped) << stopAt;
        EXPECT_TRUE(r.residual.empty()) << stopAt;
    }
}

}  // namespace
}  // namespace quorv
