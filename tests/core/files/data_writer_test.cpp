/*
 * Checks the text the writer produces for measured, fitted and simulated spectra. Each text is a
 * count line, then one CRLF-ended line per point holding Z', -Z'' and f in hertz, in a fixed
 * exponent form. Round trips through readDataText show that a measured spectrum loads back as a
 * spectrum file within 1e-14. The workspace overloads show which spectra a save uses in
 * fragmentary analysis.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "files/data_reader.h"
#include "files/data_writer.h"
#include "support/constants.h"

namespace quorv {
namespace {

// Stores each hertz value as omega = angularFrequency(f), the way the reader does, so the written
// frequencies can be compared in hertz.
MeasuredSpectrum measured(std::initializer_list<std::array<double, 3>> points)  // f, Z', -Z''
{
    MeasuredSpectrum s;
    for (const auto& p : points) {
        s.omega.push_back(angularFrequency(p[0]));
        s.re.push_back(p[1]);
        s.negIm.push_back(p[2]);
    }
    return s;
}

// Each field is a blank, a sign slot (blank or minus), a digit, a point, 14 decimals, then E, a
// sign and four exponent digits: 23 characters. Three fields plus two separating blanks and CRLF
// make a 73-byte line. The 10 Hz point is written as 1.00000000000000E+0001, so omega goes back to
// hertz.
TEST(SpectrumWriter, WritesCountThenFixedFormPointLines)
{
    MeasuredSpectrum s = measured({{1000, 100, 50}, {10, 120.5, -0.0025}});
    EXPECT_EQ(measuredSpectrumText(s),
              "2\r\n"
              " 1.00000000000000E+0002  5.00000000000000E+0001  1.00000000000000E+0003\r\n"
              " 1.20500000000000E+0002 -2.50000000000000E-0003  1.00000000000000E+0001\r\n");
    EXPECT_EQ(measuredSpectrumText(MeasuredSpectrum{}), "0\r\n");
}

// Sixty points, with f = 10^(5 − 0.13 i) running from 1e5 Hz down to about 2e-3 Hz. Fifteen
// significant digits keep each value read back within 1e-14 of its magnitude.
TEST(SpectrumWriter, MeasuredSpectrumReadsBackToFifteenDigits)
{
    MeasuredSpectrum s;
    for (int i = 0; i < 60; ++i) {
        double f = std::pow(10.0, 5.0 - i * 0.13);
        s.omega.push_back(angularFrequency(f));
        s.re.push_back(100.0 / 3.0 + i * 1.2345678901234e-3);
        s.negIm.push_back(-std::exp(-0.3 * i) * 77.7);
    }
    DataReadResult r = readDataText(measuredSpectrumText(s));
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.layout, DataLayout::SpectrumFile);
    ASSERT_EQ(r.spectrum.size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(r.spectrum.omega[i], s.omega[i], 1e-14 * s.omega[i]);
        EXPECT_NEAR(r.spectrum.re[i], s.re[i], 1e-14 * std::fabs(s.re[i]));
        EXPECT_NEAR(r.spectrum.negIm[i], s.negIm[i], 1e-14 * std::fabs(s.negIm[i]));
    }
}

// A fit has no frequencies of its own. Line i takes f from the working spectrum's omega at index
// i, written in hertz.
TEST(SpectrumWriter, FittedSpectrumUsesTheWorkingFrequencies)
{
    MeasuredSpectrum working = measured({{1000, 1, 2}, {10, 3, 4}});
    FittedSpectrum fitted;
    fitted.re = {7, 8};
    fitted.negIm = {9, 10};
    EXPECT_EQ(fittedSpectrumText(fitted, working),
              "2\r\n"
              " 7.00000000000000E+0000  9.00000000000000E+0000  1.00000000000000E+0003\r\n"
              " 8.00000000000000E+0000  1.00000000000000E+0001  1.00000000000000E+0001\r\n");
}

// With three fitted values and two working points, two lines and a count of 2 are written, so the
// text reads back as 2 points. An empty fit writes only "0".
TEST(SpectrumWriter, FittedCountAlwaysMatchesItsLines)
{
    MeasuredSpectrum working = measured({{1000, 1, 2}, {10, 3, 4}});
    EXPECT_EQ(fittedSpectrumText(FittedSpectrum{}, working), "0\r\n");
    FittedSpectrum longer;
    longer.re = {1, 2, 3};
    longer.negIm = {1, 2, 3};
    DataReadResult r = readDataText(fittedSpectrumText(longer, working));
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.spectrum.size(), 2u);
}

// Points are stored from 1e-3 Hz upward in 101 steps of 0.08 decade and written from the last one
// back. The text therefore starts with i = 100 (Z' = 100, -Z'' = -100, f = 1e5) and ends with i =
// 0 at 1e-3 Hz. 5 + 73 covers "101\r\n" and one point line. An empty simulation gives nullopt.
TEST(SpectrumWriter, SimulatedSpectrumRunsFromTheLastPoint)
{
    SimulatedSpectrum sim;
    for (int i = 0; i <= 100; ++i) {
        sim.freq.push_back(std::pow(10.0, -3.0 + 0.08 * i));
        sim.re.push_back(i);
        sim.negIm.push_back(-i);
    }
    auto text = simulatedSpectrumText(sim);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->substr(0, 5 + 73),
              "101\r\n"
              " 1.00000000000000E+0002 -1.00000000000000E+0002  1.00000000000000E+0005\r\n");
    EXPECT_EQ(text->substr(text->size() - 73),
              " 0.00000000000000E+0000  0.00000000000000E+0000  1.00000000000000E-0003\r\n");

    EXPECT_FALSE(simulatedSpectrumText(SimulatedSpectrum{}).has_value());
}

// In fragment mode the measured save writes setAside, the whole spectrum. The fit covers only the
// fragment held in measured, so its frequencies are 100 and 10 Hz, not the first two of setAside.
// A default workspace yields no simulation text.
TEST(SpectrumWriter, FragmentaryAnalysisSavesTheWholeSpectrumAndTheFragmentFit)
{
    Workspace ws;
    ws.setAside = measured({{1000, 1, 2}, {100, 3, 4}, {10, 5, 6}});
    ws.measured = measured({{100, 3, 4}, {10, 5, 6}});
    ws.fragmentMode = true;
    ws.fitted.re = {7, 8};
    ws.fitted.negIm = {9, 10};
    EXPECT_EQ(measuredSpectrumText(ws), measuredSpectrumText(ws.setAside));
    EXPECT_EQ(fittedSpectrumText(ws),
              "2\r\n"
              " 7.00000000000000E+0000  9.00000000000000E+0000  1.00000000000000E+0002\r\n"
              " 8.00000000000000E+0000  1.00000000000000E+0001  1.00000000000000E+0001\r\n");
    EXPECT_FALSE(simulatedSpectrumText(ws).has_value());
}

}  // namespace
}  // namespace quorv
