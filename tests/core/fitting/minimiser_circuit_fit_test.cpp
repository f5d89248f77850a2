// The scalar minimisers on the fit of a synthetic spectrum: the Randles circuit
// R1 + (CPE1 || (R2 + W1)) at 71 points from 0.01 Hz to 100 kHz without noise, amplitude
// weighting, started from values three times off (the simplex, which ignores them, from
// random points within limits a decade either side of the values, the CPE exponent
// within [0.5, 1]), through the fit
// driver, each within the tolerance its method reaches.
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "fitting/circuit_objective.h"
#include "fitting/fit_driver.h"
#include "fitting/lbfgs.h"

namespace quorv {
namespace {

using testing::buildFittingCircuit;
using testing::setColumn;
using testing::syntheticSpectrum;

const char* const kCode = "R*0-P-1-1*1-R-2-2*2-W-1-3*";
const std::vector<double> kValues{10, 100, 50, 2e-5, 0.85};  // rows R1, R2, Aw1, P1, n1
const std::vector<double> kInitial{30, 300, 150, 6e-5, 0.6};

struct SpectrumFitCase {
    const char* name;
    const char* algorithm;
    bool decadeLimits;  // limits a decade either side of the values (the exponent within
                        // [0.5, 1]), else the catalogue's
    double tolerance;   // relative, per parameter (the table shows 5 significant digits)
};

void PrintTo(const SpectrumFitCase& c, std::ostream* os) { *os << c.name; }

class MinimiserSpectrumFit : public ::testing::TestWithParam<SpectrumFitCase> {};

TEST_P(MinimiserSpectrumFit, RecoversTheValues)
{
    const SpectrumFitCase& c = GetParam();
    Workspace ws;
    buildFittingCircuit(ws, kCode);
    ws.measured = syntheticSpectrum(*ws.plan, kValues, 0.01, 1e5, 71);
    ws.settings.algorithm = c.algorithm;
    setColumn(ws, ParameterTable::kResultColumn, kInitial);
    if (c.decadeLimits) {
        setColumn(ws, ParameterTable::kUpperColumn, std::vector<std::string>{"100", "1000", "500", "2e-4", "1"});
        setColumn(ws, ParameterTable::kLowerColumn, std::vector<std::string>{"1", "10", "5", "2e-6", "0.5"});
    }
    FitControl control;
    FitRecord record;
    FitDriverOptions options;
    options.seed = 17;
    const FitOutcome outcome = FitDriver(ws, control, record, options).fitModel();
    ASSERT_EQ(outcome.end, FitEnd::Completed) << outcome.message;
    EXPECT_FALSE(record.warning);
    for (std::size_t r = 1; r <= kValues.size(); ++r) {
        const double fitted = std::stod(ws.table.cell(static_cast<int>(r), ParameterTable::kResultColumn));
        EXPECT_NEAR(fitted, kValues[r - 1], c.tolerance * kValues[r - 1]) << "row " << r;
    }
}

const SpectrumFitCase kSpectrumFitCases[] = {
    {"Simplex", "NM Simp", true, 1e-3},
    {"Powell", "Powell", false, 1e-3},
    {"Newton", "Newton", false, 1e-3},
    // Rounds of PRAXIS with its absolute step bound 1.0: coarse on the CPE coefficient.
    {"PrincipalAxis", "PAM", false, 5e-3},
};
INSTANTIATE_TEST_SUITE_P(Table, MinimiserSpectrumFit, ::testing::ValuesIn(kSpectrumFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "LBFG" (forward differences, no scaling, at most 10 iterations, ending when an iteration
// gains less than 0.001 of the sum or of 1) cannot cross a fit from three times off: its
// steps follow the CPE coefficient, whose gradient is largest by far. What it promises is
// a point no worse than the start, with finite values.
TEST(LbfgsSpectrumFit, ImprovesOnTheStartAndEndsOnItsDecreaseTest)
{
    Workspace ws;
    buildFittingCircuit(ws, kCode);
    ws.measured = syntheticSpectrum(*ws.plan, kValues, 0.01, 1e5, 71);
    const LimitsReading limits = ws.table.readLimits();
    CircuitObjective objective(*ws.plan, nullptr, ws.measured, Weighting::Amplitude, {}, limits.upper, limits.lower);
    auto valueAt = [&objective](const std::vector<double>& x) {
        std::copy(x.begin(), x.end(), objective.current().begin());
        double sum = 0.0;
        objective.evaluate(VectorSelector::Current, sum);
        return sum;
    };
    FitControl control;
    MinimiserRun run{objective, control, MinimiserSettings{}};
    std::vector<double> x = kInitial;
    const double before = valueAt(x);
    const MinimiserResult result = runLbfgs(run, x);
    EXPECT_EQ(result.info, kLbfgsDecrease);
    for (double v : x) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LT(valueAt(x), before);
}

}  // namespace
}  // namespace quorv
