#include "fitting/circuit_objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "evaluation/evaluation_plan.h"
#include "fit_fixtures.h"

namespace quorv {
namespace {

using testing::syntheticSpectrum;

// R1 in series with (C1 parallel R2): rows C1, R1, R2.
constexpr const char* kExpression = "(R1*(C1^R2))";
const std::vector<double> kValues = {1e-5, 10.0, 100.0};

struct Fixture {
    EvaluationPlan plan = compilePlan(kExpression, 1);
    MeasuredSpectrum measured = syntheticSpectrum(plan, kValues, 0.1, 1e4, 21);
};

double scalar(CircuitObjective& objective, std::span<const double> p) {
    std::copy(p.begin(), p.end(), objective.current().begin());
    double sum = -1.0;
    objective.evaluate(VectorSelector::Current, sum);
    return sum;
}

CircuitObjective make(const Fixture& f, Weighting mode, std::span<const double> weights = {},
                      std::vector<double> upper = {1.0, 1e6, 1e6}, std::vector<double> lower = {0, 0, 0}) {
    return CircuitObjective(f.plan, nullptr, f.measured, mode, weights, upper, lower);
}

TEST(CircuitObjective, PerfectCircuitGivesZeroAndScalingActsAsWeightingSays) {
    Fixture f;
    const std::vector<double> off = {2e-5, 12.0, 80.0};
    // Scaling every impedance by k: R -> kR, C -> C/k; the spectrum the same way.
    const double k = 7.0;
    Fixture scaled;
    scaled.measured = syntheticSpectrum(scaled.plan, {kValues[0] / k, kValues[1] * k, kValues[2] * k}, 0.1, 1e4, 21);
    const std::vector<double> offScaled = {off[0] / k, off[1] * k, off[2] * k};

    for (Weighting mode : {Weighting::Unweighted, Weighting::Amplitude, Weighting::Parametric}) {
        CircuitObjective objective = make(f, mode);
        CircuitObjective objectiveScaled = make(scaled, mode);
        EXPECT_NEAR(scalar(objective, kValues), 0.0, 1e-20);
        const double s = scalar(objective, off);
        const double sScaled = scalar(objectiveScaled, offScaled);
        const double factor = mode == Weighting::Unweighted ? k * k : 1.0;
        EXPECT_NEAR(sScaled, factor * s, 1e-9 * factor * s) << static_cast<int>(mode);
    }
}

TEST(CircuitObjective, CustomizedWithUnitWeightsIsExactlyAmplitudeAndWeightsScaleTerms) {
    Fixture f;
    const std::vector<double> off = {2e-5, 12.0, 80.0};
    const std::vector<double> ones(f.measured.size(), 1.0);
    CircuitObjective amplitude = make(f, Weighting::Amplitude);
    CircuitObjective unit = make(f, Weighting::Customized, ones);
    CircuitObjective missing = make(f, Weighting::Customized);  // no weights: 1 each
    EXPECT_EQ(scalar(unit, off), scalar(amplitude, off));
    EXPECT_EQ(scalar(missing, off), scalar(amplitude, off));

    std::vector<double> weights = ones;
    weights[3] = 0.0;
    weights[5] = 2.5;
    CircuitObjective weighted = make(f, Weighting::Customized, weights);
    std::vector<double> plain(f.measured.size()), terms(f.measured.size());
    std::copy(off.begin(), off.end(), amplitude.current().begin());
    amplitude.evaluateResiduals(plain);
    std::copy(off.begin(), off.end(), weighted.current().begin());
    weighted.evaluateResiduals(terms);
    EXPECT_EQ(terms[3], 0.0);
    EXPECT_DOUBLE_EQ(terms[5], 2.5 * plain[5]);
    EXPECT_EQ(terms[4], plain[4]);
}

// The 1 % band: p > U + 0.01 U or p < L - 0.01 L puts the penalty into every entry.
struct BandCase {
    const char* name;
    Weighting mode;
    std::size_t row;
    double value;  // the value of that row, limits upper {1, 1e6, 1e6}, lower {0, 5, 0}
    double expected;  // the penalty, or 0 for the plain terms
};

class ResidualBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(ResidualBand, PenaltyOnlyBeyondTheBand) {
    const BandCase& c = GetParam();
    Fixture f;
    CircuitObjective objective = make(f, c.mode, {}, {1.0, 1e6, 1e6}, {0.0, 5.0, 0.0});
    std::vector<double> p = kValues;
    p[1] = 50.0;  // away from the perfect fit, so the plain terms are not 0
    p[c.row] = c.value;
    std::copy(p.begin(), p.end(), objective.current().begin());
    std::vector<double> terms(f.measured.size(), -7.0);
    objective.evaluateResiduals(terms);
    for (double t : terms) {
        if (c.expected != 0.0) {
            EXPECT_EQ(t, c.expected);
        } else {
            EXPECT_GT(t, 0.0);
            EXPECT_LT(t, 1e50);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResidualBand,
    ::testing::Values(BandCase{"HalfPercentAboveUpper", Weighting::Unweighted, 2, 1.005e6, 0.0},
                      BandCase{"TwoPercentAboveUpperUnweighted", Weighting::Unweighted, 2, 1.02e6, 1e150},
                      BandCase{"TwoPercentAboveUpperAmplitude", Weighting::Amplitude, 2, 1.02e6, 1e100},
                      BandCase{"TwoPercentAboveUpperParametric", Weighting::Parametric, 2, 1.02e6, 1e100},
                      BandCase{"TwoPercentAboveUpperCustomized", Weighting::Customized, 2, 1.02e6, 1e100},
                      BandCase{"HalfPercentBelowLower", Weighting::Amplitude, 1, 4.975, 0.0},
                      BandCase{"TwoPercentBelowLower", Weighting::Amplitude, 1, 4.9, 1e100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CircuitObjective, ResidualFormLeavesTheScalarOutputAlone) {
    Fixture f;
    CircuitObjective objective = make(f, Weighting::Amplitude);
    std::vector<double> terms(f.measured.size());
    std::copy(kValues.begin(), kValues.end(), objective.current().begin());
    objective.evaluateResiduals(terms);
    for (double t : terms) EXPECT_NEAR(t, 0.0, 1e-25);
}

// Points with a zero divisor are skipped, so the sums stay finite.
TEST(CircuitObjective, ZeroDivisorPointsAreSkipped) {
    Fixture f;
    const std::vector<double> off = {2e-5, 12.0, 80.0};
    CircuitObjective amplitudeBefore = make(f, Weighting::Amplitude);
    CircuitObjective parametricBefore = make(f, Weighting::Parametric);
    const double a0 = scalar(amplitudeBefore, off);
    const double p0 = scalar(parametricBefore, off);

    Fixture z = f;
    z.measured.re.push_back(0.0);
    z.measured.negIm.push_back(0.0);
    z.measured.omega.push_back(123.0);
    z.measured.re[0] = 0.0;  // parametric cannot weight point 0 any more
    for (Weighting mode : {Weighting::Amplitude, Weighting::Parametric, Weighting::Customized}) {
        CircuitObjective objective = make(z, mode);
        const double s = scalar(objective, off);
        EXPECT_TRUE(std::isfinite(s)) << static_cast<int>(mode);
        std::vector<double> terms(z.measured.size());
        objective.evaluateResiduals(terms);
        for (double t : terms) EXPECT_TRUE(std::isfinite(t));
        EXPECT_EQ(terms.back(), 0.0);
    }
    CircuitObjective amplitude = make(z, Weighting::Amplitude);
    CircuitObjective parametric = make(z, Weighting::Parametric);
    EXPECT_GT(scalar(amplitude, off), 0.0);
    EXPECT_LT(scalar(parametric, off), p0);  // point 0 no longer counts
    EXPECT_NE(scalar(amplitude, off), a0);   // point 0 still counts, with R = 0
}

TEST(CircuitObjective, FormulaErrorLeavesTheOutputsUntouched) {
    const EvaluationPlan plan = compilePlan("(R1*U1)", 1);
    const MeasuredSpectrum measured = syntheticSpectrum(compilePlan("(R1*R2)", 1), {10.0, 5.0}, 1, 100, 5);
    const UserElement failing("ln(0-P1)", "0");
    CircuitObjective objective(plan, &failing, measured, Weighting::Amplitude, {}, {1e6, 1e6}, {0, 0});
    objective.current()[0] = 10.0;
    objective.current()[1] = 5.0;
    std::vector<double> terms(measured.size(), -3.0);
    objective.evaluateResiduals(terms);
    EXPECT_TRUE(objective.formulaError());

    double sum = -2.0;
    objective.evaluate(VectorSelector::Current, sum);
    EXPECT_EQ(sum, -2.0);
    std::fill(terms.begin(), terms.end(), -3.0);
    objective.evaluateResiduals(terms);
    for (double t : terms) EXPECT_EQ(t, -3.0);
}

// The guards write into the vector they evaluate: a zero capacitance stays replaced.
TEST(CircuitObjective, GuardsWriteIntoTheEvaluatedVector) {
    Fixture f;
    CircuitObjective objective = make(f, Weighting::Amplitude);
    objective.trial()[0] = 0.0;
    objective.trial()[1] = 10.0;
    objective.trial()[2] = 100.0;
    double sum = 0.0;
    objective.evaluate(VectorSelector::Trial, sum);
    EXPECT_NE(objective.trial()[0], 0.0);
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace quorv
