/*
 * Tests the distribution-of-relaxation-times analysis runDrt on synthetic Voigt and ZARC spectra
 * from the shared test-data helpers. The checks cover peak positions and areas, residuals, the
 * automatic and the given lambda, the series inductance term, the output grid and its two text
 * files, stopping through the poll callback, and refusal of bad input with a message.
 * Parameterised suites run one check over the three DrtMode values and over a table of bad inputs.
 * Each case's name becomes the test-name suffix and is what PrintTo shows. Every test builds its
 * own spectrum, so tests share no state.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analyses/drt.h"
#include "support/error.h"
#include "test_impedance_data.h"

namespace quorv {
namespace {

using testing_spectra::logOmegas;
using testing_spectra::voigtSpectrum;
using testing_spectra::withRelativeNoise;
using testing_spectra::zarcSpectrum;

// Distance between two positive values in decades, with the sign dropped. For a = 1.2e-3 and b =
// 1e-3 it gives log10 1.2 ≈ 0.079, which is inside the 0.15 tolerance used below.
double decadesApart(double a, double b) { return std::fabs(std::log10(a / b)); }

// 10 Ohm in series with 100 Ohm at tau 1 ms and 200 Ohm at tau 100 ms, 71 points
// from 100 kHz to 10 mHz with 0.5 % noise.
MeasuredSpectrum twoRcSpectrum()
{
    // The two time constants lie two decades apart and inside the measured band. That band spans
    // tau from about 1/(2π·1e5) ≈ 1.6e-6 s to 1/(2π·1e-2) ≈ 16 s, so two separate peaks can be
    // expected.
    return withRelativeNoise(voigtSpectrum(logOmegas(1e-2, 1e5, 71), 10.0, {{100.0, 1e-3}, {200.0, 0.1}}), 0.005, 21);
}

// One DrtMode paired with the label used as the test-name suffix.
struct ModeCase {
    const char* name;
    DrtMode mode;
};

// googletest finds this overload by argument-dependent lookup, so failure output shows the case
// name instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DrtTwoRc : public testing::TestWithParam<ModeCase> {};

// Each Voigt element is a delta function of area R at its tau; the regularised
// distribution spreads it into a peak around tau that holds the same area.
TEST_P(DrtTwoRc, FindsBothProcessesWithTheirTimeConstantsAndResistances)
{
    DrtOptions options;
    options.mode = GetParam().mode;
    // Apart from the mode, the options stay at their defaults, so lambda must be chosen
    // automatically; the next checks test that.
    const DrtResult r = runDrt(twoRcSpectrum(), options);
    ASSERT_FALSE(r.stopped);
    EXPECT_TRUE(r.lambdaAutomatic);
    // The checks below require the peaks in rising tau order: index 0 near 1 ms and index 1 near
    // 100 ms. The chosen lambda is printed on failure to show which regularisation gave the wrong
    // count.
    ASSERT_EQ(r.peaks.size(), 2u) << "lambda " << r.lambda;
    EXPECT_LT(decadesApart(r.peaks[0].tau, 1e-3), 0.15);
    EXPECT_LT(decadesApart(r.peaks[1].tau, 0.1), 0.15);
    // Each resistance is allowed 10 % of its true value; the ohmic part is allowed 2 Ohm of 10.
    EXPECT_NEAR(r.peaks[0].resistance, 100.0, 10.0);
    EXPECT_NEAR(r.peaks[1].resistance, 200.0, 20.0);
    EXPECT_NEAR(r.ohmicResistance, 10.0, 2.0);
    // The distribution must be non-negative everywhere, in each of the three modes.
    for (size_t k = 0; k < r.gamma.size(); ++k) ASSERT_GE(r.gamma[k], 0.0);
}

const ModeCase kModes[] = {
    {"Combined", DrtMode::Combined},
    {"Real", DrtMode::Real},
    {"Imaginary", DrtMode::Imaginary},
};

// Names each instance after its case, so the suffixes read Combined, Real and Imaginary.
INSTANTIATE_TEST_SUITE_P(Modes, DrtTwoRc, testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// ZARC: gamma(ln tau) = R sin(n pi) / (2 pi (cosh(n ln(tau / tau0)) + cos(n pi))),
// symmetric in ln tau about tau0 = (R P)^(1/n), with area R (Fuoss and Kirkwood;
// Boukamp, Electrochimica Acta 154 (2015) 35-46).
TEST(Drt, AZarcGivesOneSymmetricPeakAtItsCharacteristicTime)
{
    const double r = 100.0, p = 1e-4, n = 0.8;
    // With R = 100, P = 1e-4 and n = 0.8: R·P = 1e-2, and (1e-2)^1.25 = 10^-2.5 ≈ 3.16e-3 s.
    const double tau0 = std::pow(r * p, 1.0 / n);
    // The noise is 0.1 %, a fifth of the two-RC spectrum's, which allows the tighter tolerances of
    // 0.05 decades and 3 Ohm used here.
    const DrtResult result = runDrt(withRelativeNoise(zarcSpectrum(logOmegas(1e-2, 1e5, 71), 5.0, r, p, n), 0.001, 8));
    ASSERT_EQ(result.peaks.size(), 1u);
    EXPECT_LT(decadesApart(result.peaks[0].tau, tau0), 0.05);
    EXPECT_NEAR(result.peaks[0].resistance, r, 3.0);
    // At the peak, ln(tau/tau0) = 0 and cosh 0 = 1. For n = 0.8: 100·sin(0.8π) / (2π(1 +
    // cos(0.8π))) = 58.78 / (2π·0.191) ≈ 49, and the test allows 10 % of that.
    const double exactHeight = r * std::sin(n * M_PI) / (2.0 * M_PI * (1.0 + std::cos(n * M_PI)));
    EXPECT_NEAR(result.peaks[0].height, exactHeight, 0.1 * exactHeight);
    // Symmetry: gamma at the same distance on either side of the peak agrees.
    std::vector<double> lnTau;
    // result.tau rises (the grid test checks this), so lnTau is sorted as lower_bound requires.
    for (double t : result.tau) lnTau.push_back(std::log(t));
    auto gammaAt = [&](double y) {
        // lower_bound returns the first grid point at or above y, and the value is interpolated
        // linearly between points k − 1 and k. This holds only for y strictly inside the grid; the
        // offsets below, at most 1.5 decades from tau0 ≈ 3.2e-3 s, are meant to stay inside it.
        const auto it = std::lower_bound(lnTau.begin(), lnTau.end(), y);
        const size_t k = static_cast<size_t>(it - lnTau.begin());
        // f is the fraction of the way from lnTau[k−1] to lnTau[k]. A y halfway between them gives
        // f = 0.5, and so the mean of the two gamma values.
        const double f = (y - lnTau[k - 1]) / (lnTau[k] - lnTau[k - 1]);
        return result.gamma[k - 1] + f * (result.gamma[k] - result.gamma[k - 1]);
    };
    for (double decades : {0.5, 1.0, 1.5}) {
        // The grid is in ln tau, so decades are converted: one decade is ln 10 ≈ 2.303.
        const double d = decades * std::log(10.0);
        const double left = gammaAt(std::log(tau0) - d), right = gammaAt(std::log(tau0) + d);
        // The two sides must agree within 5 % of the peak height.
        EXPECT_NEAR(left, right, 0.05 * result.peaks[0].height) << decades << " decades";
    }
}

// A spectrum that obeys the Kramers-Kronig relations is a sum of relaxations, so
// the distribution reproduces it up to the noise: the relative residuals scatter
// like the 0.5 % noise that was added, neither more nor much less.
TEST(Drt, FitsAKramersKronigConsistentSpectrumToTheNoiseLevel)
{
    const double noise = 0.005;
    // ZARC with a 20 Ohm series resistance, 150 Ohm, P = 2e-4 and n = 0.85.
    MeasuredSpectrum clean = zarcSpectrum(logOmegas(1e-2, 1e5, 71), 20.0, 150.0, 2e-4, 0.85);
    // An 80 Ohm RC at tau 2e-5 s on the same frequencies, with no series resistance. Adding it
    // point by point keeps the total series resistance at 20 Ohm, and the sum of two relaxation
    // spectra still obeys Kramers-Kronig.
    const MeasuredSpectrum rc = voigtSpectrum(clean.omega, 0.0, {{80.0, 2e-5}});
    for (size_t i = 0; i < clean.size(); ++i) {
        clean.re[i] += rc.re[i];
        clean.negIm[i] += rc.negIm[i];
    }
    const MeasuredSpectrum noisy = withRelativeNoise(clean, noise, 5);
    const DrtResult r = runDrt(noisy);
    double sum = 0.0;
    for (size_t i = 0; i < noisy.size(); ++i)
        sum += r.residualRe[i] * r.residualRe[i] + r.residualIm[i] * r.residualIm[i];
    // The RMS runs over 2N values, the real and imaginary residual of each point. The residuals
    // are in percent, so they are compared with noise·100 = 0.5.
    const double rmsPercent = std::sqrt(sum / (2.0 * static_cast<double>(noisy.size())));
    // Accepted band: 0.25 % to 0.65 %. Below it the fit would be following the noise; above it the
    // fit would not reach the noise.
    EXPECT_LT(rmsPercent, 1.3 * noise * 100.0);
    EXPECT_GT(rmsPercent, 0.5 * noise * 100.0);
    // pseudoChiSquare is the sum of squared percent residuals divided by 1e4, that is the sum of
    // squared fractional residuals. A 1 % residual adds 1e-4.
    EXPECT_NEAR(r.pseudoChiSquare, sum / 1e4, 1e-12);
    for (size_t i = 0; i < noisy.size(); ++i) {
        // Residuals are relative to the measured modulus: fitted − measured = residual/100·|Z|.
        // For example, |Z| = 200 Ohm with a residual of 0.5 means the fit lies 1 Ohm above the
        // measurement.
        const double modulus = std::hypot(noisy.re[i], noisy.negIm[i]);
        EXPECT_NEAR(r.fitted.re[i] - noisy.re[i], r.residualRe[i] / 100.0 * modulus, 1e-12 * modulus);
        EXPECT_NEAR(r.fitted.negIm[i] - noisy.negIm[i], r.residualIm[i] / 100.0 * modulus, 1e-12 * modulus);
    }
}

TEST(Drt, LambdaIsIndependentOfTheImpedanceScaleAndASeriesInductanceIsFound)
{
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1e-2, 1e5, 71), 10.0, {{100.0, 1e-3}, {200.0, 0.1}});
    // Subtracting ωL from −Im adds +jωL. At ω = 2π·1e5 ≈ 6.3e5 rad/s this is about 12.6 Ohm.
    for (size_t i = 0; i < s.size(); ++i) s.negIm[i] -= s.omega[i] * 2e-5;  // 20 uH
    s = withRelativeNoise(s, 0.002, 3);
    DrtOptions options;
    // Turns on the inductance term; without it, the inductance result is not checked.
    options.inductance = true;
    const DrtResult small = runDrt(s, options);
    EXPECT_NEAR(small.inductance, 2e-5, 0.1 * 2e-5);
    EXPECT_NEAR(small.ohmicResistance, 10.0, 1.0);
    ASSERT_EQ(small.peaks.size(), 2u);

    // Only the impedances are scaled, by 1000; the frequencies stay, so the relaxation times are
    // unchanged.
    for (size_t i = 0; i < s.size(); ++i) {
        s.re[i] *= 1000.0;
        s.negIm[i] *= 1000.0;
    }
    const DrtResult large = runDrt(s, options);
    // The automatic lambda must not depend on the impedance scale (1e-6 relative), while the peak
    // areas must scale by exactly the factor 1000.
    EXPECT_NEAR(large.lambda, small.lambda, 1e-6 * small.lambda);
    ASSERT_EQ(large.peaks.size(), 2u);
    // Index 1 is the 200 Ohm process at 100 ms.
    EXPECT_NEAR(large.peaks[1].resistance, 1000.0 * small.peaks[1].resistance, 1e-6 * large.peaks[1].resistance);
}

TEST(Drt, AGivenLambdaIsUsedAndALargerOneSmoothsMore)
{
    DrtOptions options;
    options.lambda = 1e-6;
    // A fixed lambda: lambdaAutomatic must be false, and the value must come back exactly as
    // given.
    const DrtResult sharp = runDrt(twoRcSpectrum(), options);
    options.lambda = 1e-1;
    const DrtResult smooth = runDrt(twoRcSpectrum(), options);
    EXPECT_FALSE(sharp.lambdaAutomatic);
    EXPECT_EQ(sharp.lambda, 1e-6);
    // A larger lambda gives a lower and wider distribution and a worse fit, checked as a lower
    // maximum gamma and a higher pseudoChiSquare.
    EXPECT_GT(*std::max_element(sharp.gamma.begin(), sharp.gamma.end()),
              *std::max_element(smooth.gamma.begin(), smooth.gamma.end()));
    EXPECT_GT(smooth.pseudoChiSquare, sharp.pseudoChiSquare);
}

TEST(Drt, OutputGridHasTheAskedSizeAndTheSaveFilesTheirHeaders)
{
    DrtOptions options;
    options.gridCount = 50;
    const DrtResult r = runDrt(twoRcSpectrum(), options);
    // gridCount sets the exact number of tau points, which must rise strictly.
    ASSERT_EQ(r.tau.size(), 50u);
    for (size_t k = 1; k < r.tau.size(); ++k) ASSERT_GT(r.tau[k], r.tau[k - 1]);
    // The grid must reach beyond 1/(2πf) at both ends of the band: below 1.59e-6 s and above 15.9
    // s.
    EXPECT_LT(r.tau.front(), 1.0 / (2.0 * M_PI * 1e5));
    EXPECT_GT(r.tau.back(), 1.0 / (2.0 * M_PI * 1e-2));
    const std::string data = drtSaveData(r);
    EXPECT_EQ(data.substr(0, 16), "Tau Freq Gamma\r\n");
    // One CRLF-terminated header plus one line per grid point gives 51 newlines, so every row must
    // end with a newline.
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 51);
    const std::string peaks = drtPeaksData(r);
    EXPECT_EQ(peaks.substr(0, 18), "Tau Freq Gamma R\r\n");
    // Peaks file: one header plus one line per peak.
    EXPECT_EQ(std::count(peaks.begin(), peaks.end(), '\n'), 1 + static_cast<long>(r.peaks.size()));
}

TEST(Drt, StopsWhenThePollAsks)
{
    int calls = 0;
    // The poll returns true from its fourth call onward. With automatic lambda, runDrt must then
    // report stopped instead of finishing.
    EXPECT_TRUE(runDrt(twoRcSpectrum(), {}, [&] { return ++calls > 3; }).stopped);
    DrtOptions options;
    options.lambda = 1e-3;
    // With a fixed lambda, a poll that asks at once must also stop the run.
    EXPECT_TRUE(runDrt(twoRcSpectrum(), options, [] { return true; }).stopped);
}

struct BadInputCase {
    const char* name;
    // Length of the spectrum after truncation; 0 and 4 test the lower size limits.
    int points;
    double badOmega, badRe;  // put into point 2 unless NaN
    double lambda;           // 0: automatic
    const char* message;     // part of the expected message
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class DrtBadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(DrtBadInput, IsRefusedWithAClearMessage)
{
    const auto& c = GetParam();
    // At least two points are built so logOmegas gets a range, then the spectrum is cut to
    // c.points. For the Empty case this leaves no points, and no index is touched because both bad
    // values are NaN.
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e4, std::max(c.points, 2)), 10.0, {{100.0, 1e-3}});
    s.resize(static_cast<size_t>(c.points));
    // Index 1 is the second point, which the expected messages call Point 2: the messages count
    // from one.
    if (!std::isnan(c.badOmega)) s.omega[1] = c.badOmega;
    if (!std::isnan(c.badRe)) s.re[1] = c.badRe;
    // Only the ZeroImpedance case zeroes both parts of point 2; NaN and infinity never compare
    // equal to 0.0.
    if (c.badRe == 0.0) s.negIm[1] = 0.0;
    // OneFrequency gives every point the same ω of 10, so only the distinct-frequency check can
    // refuse it.
    if (std::string(c.name) == "OneFrequency") std::fill(s.omega.begin(), s.omega.end(), 10.0);
    DrtOptions options;
    // lambda 0 in the table means the option is left at its automatic default.
    if (c.lambda != 0.0) options.lambda = c.lambda;
    try {
        runDrt(s, options);
        // Reached only if nothing was thrown. An exception of a type other than Error escapes the
        // catch, and googletest reports it as a failure.
        FAIL() << "no error";
    } catch (const Error& e) {
        // The expected text only has to appear somewhere in the message.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The last two rows pass valid spectra, so only the lambda check in the options can refuse them.
const BadInputCase kBadInputs[] = {
    {"Empty", 0, kNaN, kNaN, 0.0, "No data"},
    {"FourPoints", 4, kNaN, kNaN, 0.0, "The DRT needs at least 5 points"},
    {"ZeroFrequency", 20, 0.0, kNaN, 0.0, "Point 2 of the spectrum has a frequency of zero or below"},
    {"NegativeFrequency", 20, -5.0, kNaN, 0.0, "Point 2 of the spectrum has a frequency of zero or below"},
    {"InfiniteValue", 20, kNaN, kInf, 0.0, "Point 2 of the spectrum holds a value that is not a finite number"},
    {"ZeroImpedance", 20, kNaN, 0.0, 0.0, "Point 2 of the spectrum has an impedance of zero"},
    {"OneFrequency", 20, kNaN, kNaN, 0.0, "at least two different frequencies"},
    {"NegativeLambda", 20, kNaN, kNaN, -1.0, "lambda must be a positive number"},
    {"InfiniteLambda", 20, kNaN, kNaN, kInf, "lambda must be a positive number"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrtBadInput, testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorv
