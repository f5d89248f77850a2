#include "analyses/complex_kk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analyses/linear_kk.h"
#include "analyses/save_data.h"
#include "support/error.h"
#include "test_impedance_data.h"

namespace quorv {
namespace {

using testing_spectra::logOmegas;
using testing_spectra::reversed;
using testing_spectra::voigtSpectrum;

double largest(const std::vector<double>& a, const std::vector<double>& b)
{
    double m = 0.0;
    for (double v : a) m = std::max(m, std::fabs(v));
    for (double v : b) m = std::max(m, std::fabs(v));
    return m;
}

// 1 % of |Z| as normal noise on each part, from a fixed seed.
MeasuredSpectrum noisy(MeasuredSpectrum s, double level, unsigned seed)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double modulus = std::hypot(s.re[i], s.negIm[i]);
        s.re[i] += level * modulus * normal(gen);
        s.negIm[i] += level * modulus * normal(gen);
    }
    return s;
}

// A Randles-like spectrum, 0.01 Hz - 100 kHz: two arcs of different time constants.
MeasuredSpectrum twoArcs(int points = 71)
{
    return voigtSpectrum(logOmegas(0.01, 1e5, points), 20.0, {{100.0, 1e-4}, {400.0, 0.05}});
}

// Voigt elements exactly at the test's own time constants are fitted to rounding.
TEST(ComplexKk, ExactVoigtSpectrumLeavesRoundingResiduals)
{
    const std::vector<double> omegas = logOmegas(0.1, 1e4, 41);
    const int m = 6;
    std::vector<std::pair<double, double>> elements;
    const double tauMin = 1.0 / omegas.back(), tauMax = 1.0 / omegas.front();
    for (int k = 0; k < m; ++k) elements.push_back({10.0 * (k + 1), tauMin * std::pow(tauMax / tauMin, k / (m - 1.0))});
    const MeasuredSpectrum s = voigtSpectrum(omegas, 5.0, elements);
    ComplexKkOptions options;
    options.elements = m;
    const ComplexKkResult r = runComplexKk(s, options);
    EXPECT_EQ(r.elements, m);
    EXPECT_LT(largest(r.deltaRe, r.deltaIm), 1e-9);
    EXPECT_NEAR(r.seriesResistance, 5.0, 1e-9);
    for (int k = 0; k < m; ++k) EXPECT_NEAR(r.resistance[k], 10.0 * (k + 1), 1e-8);
    EXPECT_LT(r.pseudoChiSquare, 1e-20);
}

// -Z'' drifting by 50 Ohm over the sweep: the separate fits of the linear test absorb it,
// the complex fit cannot.
TEST(ComplexKk, CatchesADriftTheSeparateFitsAbsorb)
{
    const MeasuredSpectrum stationary = noisy(twoArcs(), 0.001, 4);
    MeasuredSpectrum drifting = stationary;
    const std::size_t n = drifting.size();
    for (std::size_t i = 0; i < n; ++i) drifting.negIm[i] += 50.0 * static_cast<double>(i) / (n - 1.0);
    const double still = largest(runComplexKk(stationary).deltaRe, runComplexKk(stationary).deltaIm);
    const ComplexKkResult moving = runComplexKk(drifting);
    EXPECT_GE(largest(moving.deltaRe, moving.deltaIm), 3.0 * still);
    const LinearKkResult separate = runLinearKk(drifting, ExactDecimal::of("0.5"));
    EXPECT_LT(largest(separate.deltaRe, separate.deltaIm), largest(moving.deltaRe, moving.deltaIm));
}

// On 1 % noise mu stops where the residuals are at the noise level (a choice that stops
// too early leaves tens of per cent), and the storage order does not matter.
TEST(ComplexKk, MuLeavesResidualsAtTheNoiseLevel)
{
    const MeasuredSpectrum s = noisy(twoArcs(), 0.01, 8);
    const ComplexKkResult r = runComplexKk(s);
    EXPECT_GT(r.elements, 3);
    EXPECT_LE(r.mu, 0.85);
    EXPECT_LT(largest(r.deltaRe, r.deltaIm), 4.0);
    // The residuals' mean square is about the noise's, 1e-4 per part.
    EXPECT_LT(r.pseudoChiSquare / (2.0 * s.size()), 2e-4);
    const ComplexKkResult backwards = runComplexKk(reversed(s));
    EXPECT_EQ(backwards.elements, r.elements);
    EXPECT_NEAR(backwards.pseudoChiSquare, r.pseudoChiSquare, 1e-9 * r.pseudoChiSquare);
}

// A long spectrum's search for M ends at 80 elements instead of N/2.
TEST(ComplexKk, SearchOfALongSpectrumIsBounded)
{
    const ComplexKkResult r = runComplexKk(noisy(twoArcs(400), 0.001, 5));
    EXPECT_LE(r.elements, 80);
    EXPECT_LT(largest(r.deltaRe, r.deltaIm), 1.0);
}

TEST(ComplexKk, RejectsWhatItCannotTest)
{
    MeasuredSpectrum s = twoArcs(11);
    ComplexKkOptions tooMany;
    tooMany.elements = 20;
    EXPECT_THROW(runComplexKk(s, tooMany), Error);
    ComplexKkOptions badCriterion;
    badCriterion.criterion = 1.5;
    EXPECT_THROW(runComplexKk(s, badCriterion), Error);
    MeasuredSpectrum zero = s;
    zero.re[3] = 0.0;
    zero.negIm[3] = 0.0;
    EXPECT_THROW(runComplexKk(zero), Error);
    EXPECT_THROW(runComplexKk(MeasuredSpectrum{}), Error);
}

// The window's file: the layout of the linear test, one line per point in data order.
TEST(ComplexKk, SaveDataHasTheLinearTestLayout)
{
    const MeasuredSpectrum s = twoArcs(31);
    const ComplexKkResult r = runComplexKk(s);
    const std::string file = complexKkSaveData(r);
    EXPECT_EQ(file.rfind("Freq dIm dRe\r\n", 0), 0u);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 32);
    EXPECT_NE(file.find("\r\n" + fixedDataLine({r.frequency[0], r.deltaIm[0], r.deltaRe[0]})), std::string::npos);
    EXPECT_TRUE(complexKkSaveData(ComplexKkResult{}).empty());
}

}  // namespace
}  // namespace quorv
