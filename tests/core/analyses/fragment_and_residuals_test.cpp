/*
 * Tests fragmentary analysis, point deletion, plot representations and fit residuals, all working
 * on a Workspace. FragmentSelection::start keeps the whole spectrum in ws.setAside and sets
 * fragmentMode. moveLower and moveUpper take one-based bounds into that copy, rebuild ws.measured
 * from the range and mark the residuals stale, and end restores the whole spectrum.
 * computeFitResiduals compares ws.measured with ws.fitted, taking the fragment into account. Its
 * result is turned into text by fitResidualsSaveData and modulusResidualsSaveData.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "analyses/fragment.h"
#include "analyses/representations.h"
#include "analyses/residuals.h"
#include "support/error.h"
#include "test_impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {
namespace {

using namespace testing_spectra;

// Each value reveals its zero-based index i: ω = 10(i+1), Re = 100 + i and −Im = 1 + i. For
// example, Re 104 is index 4 and ω 400 is index 39.
MeasuredSpectrum numbered(int n)
{
    MeasuredSpectrum s;
    for (int i = 0; i < n; ++i) {
        s.omega.push_back(10.0 * (i + 1));
        s.re.push_back(100.0 + i);
        s.negIm.push_back(1.0 + i);
    }
    return s;
}

// Every test starts from 40 points already in fragment mode.
class FragmentTest : public testing::Test {
protected:
    void SetUp() override
    {
        ws.measured = numbered(40);
        fragment.start(ws);
    }
    Workspace ws;
    FragmentSelection fragment;
};

TEST_F(FragmentTest, StartKeepsTheWholeSpectrumWithBoundsAtItsEnds)
{
    EXPECT_TRUE(ws.fragmentMode);
    EXPECT_EQ(ws.measured.size(), 40u);
    EXPECT_EQ(ws.setAside.size(), 40u);
    // Bounds are one-based and start at the two ends: 1 and 40.
    EXPECT_EQ(fragment.lower(), 1);
    EXPECT_EQ(fragment.upper(), 40);
}

TEST_F(FragmentTest, MovingTheLowerBoundRebuildsTheWorkingSpectrum)
{
    // Cleared first, so that the check below proves moveLower set it.
    ws.residualsStale = false;
    // Lower bound 5 keeps points 5 to 40: 36 points, the first of them zero-based index 4.
    fragment.moveLower(ws, 5);
    ASSERT_EQ(ws.measured.size(), 36u);
    EXPECT_EQ(ws.measured.re.front(), 104.0);  // set-aside point 4
    EXPECT_EQ(ws.measured.omega.back(), 400.0);
    EXPECT_TRUE(ws.residualsStale);
}

TEST_F(FragmentTest, BoundsThatMeetPushTheOtherOneAway)
{
    fragment.moveUpper(ws, 20);
    // Moving lower onto upper (20) leaves it at 19, so two points stay: indices 18 and 19, with Re
    // 118 and 119.
    fragment.moveLower(ws, 20);
    EXPECT_EQ(fragment.lower(), 19);
    ASSERT_EQ(ws.measured.size(), 2u);
    EXPECT_EQ(ws.measured.re, (std::vector<double>{118.0, 119.0}));
    // An upper bound below the lower one (19) is held at 20, one above it.
    fragment.moveUpper(ws, 3);
    EXPECT_EQ(fragment.upper(), 20);
    fragment.moveUpper(ws, 1000);  // clamped to the spectrum
    EXPECT_EQ(fragment.upper(), 40);
}

TEST_F(FragmentTest, EndingRestoresTheWholeSpectrumAndDropsAShorterFit)
{
    // Lower bound 10 leaves 31 points, and the fit is sized to that shorter spectrum.
    fragment.moveLower(ws, 10);
    ws.fitted.resize(ws.measured.size());
    ws.fragmentLow = 10;
    ws.fragmentHigh = 40;
    // Restoring 40 points drops the 31-point fit, resets the bounds to the whole spectrum and
    // zeroes fragmentLow.
    fragment.end(ws);
    EXPECT_FALSE(ws.fragmentMode);
    EXPECT_EQ(ws.measured.size(), 40u);
    EXPECT_TRUE(ws.setAside.empty());
    EXPECT_TRUE(ws.fitted.empty());
    EXPECT_EQ(fragment.lower(), 1);
    EXPECT_EQ(ws.fragmentLow, 0);
}

TEST_F(FragmentTest, PointsCannotBeDeletedDuringFragmentaryAnalysis)
{
    // Deletion is refused while the fragment is active, and the spectrum keeps all 40 points.
    EXPECT_FALSE(deleteMeasuredPoint(ws, 0));
    EXPECT_EQ(ws.measured.size(), 40u);
}

TEST(Fragment, NeedsTwoPoints)
{
    Workspace ws;
    ws.measured = numbered(1);
    FragmentSelection f;
    // With one point there is no range to select: start throws Error and fragment mode is not
    // entered.
    EXPECT_THROW(f.start(ws), Error);
    EXPECT_FALSE(ws.fragmentMode);
}

TEST(PointDeletion, RemovesThePointAndRefusesBelowThree)
{
    Workspace ws;
    ws.measured = numbered(3);
    ws.fitted.resize(3);
    // The index is zero-based; deleting index 0 shifts the rest down.
    EXPECT_TRUE(deleteMeasuredPoint(ws, 0));
    EXPECT_EQ(ws.measured.re, (std::vector<double>{101.0, 102.0}));
    EXPECT_EQ(ws.measured.omega, (std::vector<double>{20.0, 30.0}));
    // Deleting from two points is refused, so at least two always remain. The fitted spectrum is
    // not touched either time.
    EXPECT_FALSE(deleteMeasuredPoint(ws, 0));
    EXPECT_EQ(ws.measured.size(), 2u);
    EXPECT_EQ(ws.fitted.size(), 3u);
    ws.measured = numbered(5);
    // Index 5 lies past the last of five points, and the call returns false.
    EXPECT_FALSE(deleteMeasuredPoint(ws, 5));
}

TEST(Representations, DrawTheValuesOfEachRepresentation)
{
    // Initialiser order is ω, Re, −Im; the points are 3 − 4j at 10 Hz and 0 − 2j at 100 Hz.
    const MeasuredSpectrum s{{angularFrequency(10.0), angularFrequency(100.0)}, {3.0, 0.0}, {4.0, 2.0}};
    const PlotPoints nyquist = measuredPoints(s, Representation::Nyquist);
    EXPECT_EQ(nyquist.x, (std::vector<double>{3.0, 0.0}));
    const PlotPoints modulus = measuredPoints(s, Representation::Modulus);
    // The modulus plot's x is the frequency in Hz: 10, not the angular value.
    EXPECT_DOUBLE_EQ(modulus.x[0], 10.0);
    // |3 − 4j| = 5 and |0 − 2j| = 2.
    EXPECT_EQ(modulus.y, (std::vector<double>{5.0, 2.0}));
    const PlotPoints phase = measuredPoints(s, Representation::Phase);
    EXPECT_DOUBLE_EQ(phase.y[0], std::atan(4.0 / 3.0));
    // A real part of 0 is replaced by 1e-7 in the phase; with the third argument set, it is
    // replaced by 1e-6.
    EXPECT_DOUBLE_EQ(phase.y[1], std::atan(2.0 / 1e-7));
    EXPECT_DOUBLE_EQ(measuredPoints(s, Representation::Phase, true).y[1], std::atan(2.0 / 1e-6));
    EXPECT_STREQ(representationAxes(Representation::Modulus).leftTitle, "|Z|, Ohm ");
    // representationAxes gives the axis titles and log flags for each representation.
    EXPECT_TRUE(representationAxes(Representation::Phase).bottomLog);
}

// Moduli and admittances of points whose squares leave the double range are
// still doubles; only a point of exactly 0 gets the admittance guard.
TEST(Representations, ExtremeModuliAreDrawnAsTheyAre)
{
    const MeasuredSpectrum s{{1.0, 2.0}, {3e160, 3e-170}, {4e160, 4e-170}};
    const PlotPoints modulus = measuredPoints(s, Representation::Modulus);
    EXPECT_DOUBLE_EQ(modulus.y[0], 5e160);
    EXPECT_DOUBLE_EQ(modulus.y[1], 5e-170);
    const OtherPlotData reY = otherPlot(s, OtherPlot::ReY);
    EXPECT_FALSE(reY.guardMessage);
    // Re Y = Re Z/|Z|²: 3e160/(5e160)² = 3e160/2.5e321 = 1.2e-161, and 3e-170/2.5e-339 = 1.2e169.
    // Neither is reached by squaring Re and Im directly.
    EXPECT_DOUBLE_EQ(reY.points.y[0], 1.2e-161);
    EXPECT_DOUBLE_EQ(reY.points.y[1], 1.2e169);
}

TEST(Representations, AdmittanceOfACapacitorIsOmegaC)
{
    // A pure 10 µF capacitor: Re 0 and −Im = 1/(ωC), so the plotted admittance is ωC.
    const auto omegas = logOmegas(1.0, 100.0, 3);
    MeasuredSpectrum s;
    for (double w : omegas) {
        s.omega.push_back(w);
        s.re.push_back(0.0);
        s.negIm.push_back(1.0 / (w * 1e-5));
    }
    const OtherPlotData d = otherPlot(s, OtherPlot::NegImY);
    for (size_t i = 0; i < omegas.size(); ++i) {
        EXPECT_NEAR(d.points.y[i], omegas[i] * 1e-5, 1e-18);
        // The x axis is log10 of the frequency in Hz.
        EXPECT_NEAR(d.points.x[i], std::log10(hertzFrequency(omegas[i])), 1e-14);
    }
    EXPECT_FALSE(d.guardMessage);
    // With both parts of point 1 zero, 1/Z is undefined. That point is drawn as 0, and the guard
    // message is set.
    s.negIm[1] = 0.0;
    const OtherPlotData guarded = otherPlot(s, OtherPlot::ReY);
    EXPECT_EQ(guarded.points.y[1], 0.0);
    EXPECT_EQ(guarded.guardMessage, "Division by zero. ReZ=0");
}

// Ten points with a fit equal to the measurement; the fragment selection is never started unless a
// test does so.
class ResidualsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ws.measured = numbered(10);
        ws.fitted.re = ws.measured.re;
        ws.fitted.negIm = ws.measured.negIm;
    }
    Workspace ws;
    FragmentSelection fragment;
};

TEST_F(ResidualsTest, APerfectFitGivesZeroBars)
{
    const FitResiduals r = computeFitResiduals(ws, fragment, Representation::Nyquist);
    ASSERT_EQ(r.deltaRe.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(r.deltaRe[i] + r.deltaIm[i], 0.0);
    // Nyquist residuals give separate real and imaginary series, with the right axis titled for
    // the real part.
    EXPECT_STREQ(r.rightTitle, "Residuals (ReZ), %");
}

TEST_F(ResidualsTest, MeasuredMinusFittedRelativeToMeasured)
{
    // (2.0 − 1.9)/2.0·100 = 5 %: the residual is relative to the measured value, not to the fit.
    ws.measured.negIm[3] = 2.0;
    ws.fitted.negIm[3] = 1.9;
    const FitResiduals r = computeFitResiduals(ws, fragment, Representation::Nyquist);
    EXPECT_NEAR(r.deltaIm[3], 5.0, 1e-12);
}

TEST_F(ResidualsTest, DuringFragmentaryAnalysisCompareTheDrawnPointAtTheFragmentOffset)
{
    fragment.start(ws);
    // Ten points with lower bound 5 leave points 5 to 10: six points, the first at ω 50.
    fragment.moveLower(ws, 5);
    ws.fitted.re.assign(ws.measured.re.begin(), ws.measured.re.end());
    // The fit is rebuilt to the six-point working spectrum, so fitted index 0 lines up with
    // measured index 4.
    ws.fitted.negIm.assign(ws.measured.negIm.begin(), ws.measured.negIm.end());
    ws.fitted.re[0] = 0.0;
    const FitResiduals r = computeFitResiduals(ws, fragment, Representation::Nyquist);
    ASSERT_EQ(r.frequency.size(), 6u);
    EXPECT_DOUBLE_EQ(r.frequency[0], hertzFrequency(50.0));
    // (104 − 0)/104·100 = 100 %.
    EXPECT_DOUBLE_EQ(r.deltaRe[0], 100.0);  // measured point 4 (104 Ohm) against 0
    EXPECT_EQ(r.deltaRe[1], 0.0);
}

TEST_F(ResidualsTest, ModulusResidualsSaveOnlyTheDeltaBlock)
{
    ws.fitted.re[0] = 0.0;
    // The Modulus representation gives a single delta series and leaves deltaIm empty.
    const FitResiduals r = computeFitResiduals(ws, fragment, Representation::Modulus);
    EXPECT_TRUE(r.deltaIm.empty());
    ASSERT_EQ(r.delta.size(), 10u);
    EXPECT_STREQ(r.leftTitle, "Residuals (|Z|), %");
    const std::string text = fitResidualsSaveData(r);
    EXPECT_EQ(text.rfind("Freq delta\r\n", 0), 0u);
    EXPECT_EQ(text.find("dIm"), std::string::npos);
    std::istringstream in(text);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) ++lines;
    // The header "Freq delta" plus ten rows gives 11 lines.
    EXPECT_EQ(lines, 11);
}

TEST_F(ResidualsTest, ZeroMeasuredValuesAndShortFitsAreHandled)
{
    // A measured value of 0 makes the relative residual undefined; it is stored as 0 and counted
    // in undefinedResiduals.
    ws.measured.negIm[2] = 0.0;
    ws.fitted.resize(8);  // a fitted spectrum shorter than the measured one
    const FitResiduals r = computeFitResiduals(ws, fragment, Representation::Nyquist);
    // Only as many residuals as fitted points are produced: 8, not 10.
    EXPECT_EQ(r.deltaIm.size(), 8u);
    EXPECT_EQ(r.deltaIm[2], 0.0);
    EXPECT_EQ(r.undefinedResiduals, 1u);
    const std::string text = fitResidualsSaveData(r);
    EXPECT_EQ(text.rfind("Freq dIm dRe\r\n", 0), 0u);
}

// Real and imaginary part against |Z|: for a point of 3 - 4j Ohm (|Z| = 5) fitted as
// 2.5 - 3j, dRe = (3 - 2.5) * 100 / 5 = 10 % and dIm = (-4 + 3) * 100 / 5 = -20 %.
TEST_F(ResidualsTest, ResidualsRelativeToTheModulusFollowTheComplexDifference)
{
    ws.measured.re[2] = 3.0;
    ws.measured.negIm[2] = 4.0;
    ws.fitted.re[2] = 2.5;
    ws.fitted.negIm[2] = 3.0;
    for (Representation rep : {Representation::Nyquist, Representation::Phase}) {
        const FitResiduals r = computeFitResiduals(ws, fragment, rep);
        // Nyquist and Phase both fill the residuals relative to the modulus.
        ASSERT_EQ(r.modulusRe.size(), 10u);
        EXPECT_NEAR(r.modulusRe[2], 10.0, 1e-12);
        EXPECT_NEAR(r.modulusIm[2], -20.0, 1e-12);
        // Point 3 has fitted equal to measured, so its residual is exactly 0.
        EXPECT_EQ(r.modulusRe[3], 0.0);
        const std::string file = modulusResidualsSaveData(r);
        EXPECT_EQ(file.rfind("Freq dRe/|Z| dIm/|Z|\r\n", 0), 0u);
        // A header plus ten rows gives 11 newlines.
        EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 11);
    }
    ws.fitted.clear();
    // Without a fit, the modulus-residual file comes out empty.
    EXPECT_TRUE(modulusResidualsSaveData(computeFitResiduals(ws, fragment, Representation::Nyquist)).empty());
}

}  // namespace
}  // namespace quorv
