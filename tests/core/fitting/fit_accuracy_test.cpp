// "LevMarq" fits of synthetic spectra (71 points, 0.01 Hz - 100 kHz) of library circuits
// from starts a few times off recover the values the spectra were made from: to 1e-6
// without noise in every weighting, within the noise with 1 % seeded noise in the weighted modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "fitting/fit_driver.h"

namespace quorv {
namespace {

using testing::buildFittingCircuit;
using testing::setColumn;
using testing::syntheticSpectrum;

struct AccuracyCase {
    const char* name;
    const char* code;
    std::vector<double> values;   // table row order
    std::vector<double> initial;  // a few times off, inside the default limits
    double noisyTolerance;        // relative, per parameter, with 1 % noise
};

void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << c.name; }

class FitAccuracy : public ::testing::TestWithParam<AccuracyCase> {
protected:
    std::vector<double> fit(const AccuracyCase& c, double noise, Weighting mode)
    {
        Workspace ws;
        buildFittingCircuit(ws, c.code);
        EXPECT_EQ(ws.table.parameterCount(), c.values.size());
        ws.measured = syntheticSpectrum(*ws.plan, c.values, 0.01, 1e5, 71, noise, 11);
        ws.settings.weighting = static_cast<int>(mode);
        setColumn(ws, ParameterTable::kResultColumn, c.initial);
        FitControl control;
        FitRecord record;
        const FitOutcome outcome = FitDriver(ws, control, record).fitModel();
        EXPECT_EQ(outcome.end, FitEnd::Completed) << outcome.message;
        EXPECT_FALSE(record.warning);
        std::vector<double> fitted;
        for (std::size_t r = 1; r <= c.values.size(); ++r)
            fitted.push_back(std::stod(ws.table.cell(static_cast<int>(r), ParameterTable::kResultColumn)));
        return fitted;
    }
};

TEST_P(FitAccuracy, RecoversTheValuesWithoutNoise)
{
    const AccuracyCase& c = GetParam();
    for (Weighting mode : {Weighting::Amplitude, Weighting::Parametric, Weighting::Unweighted}) {
        const std::vector<double> fitted = fit(c, 0.0, mode);
        for (std::size_t i = 0; i < fitted.size(); ++i)
            EXPECT_NEAR(fitted[i], c.values[i], 1e-6 * std::fabs(c.values[i]))
                << "mode " << static_cast<int>(mode) << " row " << i + 1;
    }
}

TEST_P(FitAccuracy, RecoversTheValuesWithinTheNoise)
{
    const AccuracyCase& c = GetParam();
    // Unweighted, the low-frequency points decide and the CPE coefficient is known to a
    // few per cent only; the weighted modes pin every value.
    for (Weighting mode : {Weighting::Amplitude, Weighting::Parametric}) {
        const std::vector<double> fitted = fit(c, 0.01, mode);
        for (std::size_t i = 0; i < fitted.size(); ++i)
            EXPECT_NEAR(fitted[i], c.values[i], c.noisyTolerance * std::fabs(c.values[i]))
                << "mode " << static_cast<int>(mode) << " row " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LibraryCircuits, FitAccuracy,
    ::testing::Values(
        // R1 + (CPE1 || (R2 + W1)): rows R1, R2, Aw1, P1, n1.
        AccuracyCase{
            "Randles", "R*0-P-1-1*1-R-2-2*2-W-1-3*", {10, 100, 50, 2e-5, 0.85}, {30, 300, 150, 6e-5, 0.6}, 0.05},
        // R1 + (R2 || C1): rows C1, R1, R2.
        AccuracyCase{"Voigt", "R*0-R-1-1*1-C-2-2*", {1e-5, 20, 500}, {3e-6, 60, 1500}, 0.03},
        // R1 + L1 + (R2 || CPE1): rows R1, R2, P1, n1, L1.
        AccuracyCase{
            "InductiveCpe", "R*0-R-1-1*1-P-2-2*0-L-1-3*", {5, 250, 3e-5, 0.9, 5e-6}, {15, 750, 9e-5, 0.7, 2e-6}, 0.05},
        // R1 + (C1 || (R2 + Ws1)): rows C1, R1, R2, Wsr1, Wsc1.
        AccuracyCase{
            "WarburgShort", "R*0-R-1-1*1-C-2-2*1-D-1-3*", {2e-5, 10, 100, 200, 0.5}, {6e-5, 30, 300, 600, 1.5}, 0.05}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorv
