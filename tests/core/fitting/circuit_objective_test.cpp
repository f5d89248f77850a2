#include "fitting/circuit_objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "evaluation/evaluation_plan.h"
#include "evaluation/evaluator.h"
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

double scalar(CircuitObjective& objective, std::span<const double> p)
{
    std::copy(p.begin(), p.end(), objective.current().begin());
    double sum = -1.0;
    objective.evaluate(VectorSelector::Current, sum);
    return sum;
}

CircuitObjective make(const Fixture& f, Weighting mode, std::span<const double> weights = {},
                      std::vector<double> upper = {1.0, 1e6, 1e6}, std::vector<double> lower = {0, 0, 0})
{
    return CircuitObjective(f.plan, nullptr, f.measured, mode, weights, upper, lower);
}

TEST(CircuitObjective, PerfectCircuitGivesZeroAndScalingActsAsWeightingSays)
{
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

std::vector<double> residualsAt(CircuitObjective& objective, std::span<const double> p)
{
    std::copy(p.begin(), p.end(), objective.current().begin());
    std::vector<double> r(objective.residualCount(), -7.0);
    objective.evaluateResiduals(r);
    return r;
}

double sumOfSquares(const std::vector<double>& r)
{
    long double s = 0.0L;
    for (double v : r) s += static_cast<long double>(v) * v;
    return static_cast<double>(s);
}

TEST(CircuitObjective, CustomizedWithUnitWeightsIsExactlyAmplitudeAndWeightsScaleTerms)
{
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
    weights[5] = 2.25;
    CircuitObjective weighted = make(f, Weighting::Customized, weights);
    const std::vector<double> plain = residualsAt(amplitude, off), scaled = residualsAt(weighted, off);
    // Residuals 2j and 2j + 1 belong to point j; a weight w scales both by sqrt(w).
    EXPECT_EQ(scaled[6], 0.0);
    EXPECT_EQ(scaled[7], 0.0);
    EXPECT_DOUBLE_EQ(scaled[10], 1.5 * plain[10]);
    EXPECT_DOUBLE_EQ(scaled[11], 1.5 * plain[11]);
    EXPECT_EQ(scaled[8], plain[8]);
}

// The residual form is the signed weighted deviations of each point's real and imaginary
// part, whose squares sum to the scalar form in every mode: a least-squares method on them
// minimises the objective itself.
TEST(CircuitObjective, ResidualSquaresSumToTheScalarForm)
{
    Fixture f;
    const std::vector<double> off = {2e-5, 12.0, 80.0};
    std::vector<double> weights(f.measured.size(), 1.0);
    weights[2] = 4.0;
    for (Weighting mode : {Weighting::Unweighted, Weighting::Amplitude, Weighting::Parametric, Weighting::Customized}) {
        CircuitObjective objective = make(f, mode, weights);
        ASSERT_EQ(objective.residualCount(), 2 * f.measured.size());
        const std::vector<double> r = residualsAt(objective, off);
        EXPECT_NEAR(sumOfSquares(r), scalar(objective, off), 1e-13 * scalar(objective, off)) << static_cast<int>(mode);
    }
    // Signs and weights of point 0 by hand: (R - r) / |Z| and (X - x) / |Z| for amplitude,
    // (R - r) / |R| and (X - x) / |X| for parametric.
    PlainEvaluator evaluator(f.plan);
    const Impedance z = *evaluator.evaluate(off, f.measured.omega[0]);
    const double R = f.measured.re[0], X = f.measured.negIm[0];
    CircuitObjective amplitude = make(f, Weighting::Amplitude), parametric = make(f, Weighting::Parametric);
    const std::vector<double> a = residualsAt(amplitude, off), p = residualsAt(parametric, off);
    EXPECT_NEAR(a[0], (R - z.re) / std::hypot(R, X), 1e-14);
    EXPECT_NEAR(a[1], (X - z.x) / std::hypot(R, X), 1e-14);
    EXPECT_NEAR(p[0], (R - z.re) / std::fabs(R), 1e-14);
    EXPECT_NEAR(p[1], (X - z.x) / std::fabs(X), 1e-14);
}

// Limits are the minimiser's business: the residual form evaluates any vector as it is.
TEST(CircuitObjective, ResidualFormIgnoresTheLimitsAndLeavesTheScalarOutputAlone)
{
    Fixture f;
    CircuitObjective objective = make(f, Weighting::Amplitude, {}, {1.0, 1e6, 1e6}, {0.0, 5.0, 0.0});
    for (double t : residualsAt(objective, kValues)) EXPECT_NEAR(t, 0.0, 1e-13);
    std::vector<double> outside = kValues;
    outside[2] = 2e6;  // twice the upper limit
    const std::vector<double> r = residualsAt(objective, outside);
    EXPECT_NEAR(sumOfSquares(r), scalar(objective, outside), 1e-12);
    for (double t : r) EXPECT_LT(std::fabs(t), 1e50);  // no penalty values
}

// Points with a zero divisor are skipped, so the sums stay finite.
TEST(CircuitObjective, ZeroDivisorPointsAreSkipped)
{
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
        const std::vector<double> terms = residualsAt(objective, off);
        for (double t : terms) EXPECT_TRUE(std::isfinite(t));
        EXPECT_EQ(terms[terms.size() - 2], 0.0);
        EXPECT_EQ(terms.back(), 0.0);
    }
    CircuitObjective amplitude = make(z, Weighting::Amplitude);
    CircuitObjective parametric = make(z, Weighting::Parametric);
    EXPECT_GT(scalar(amplitude, off), 0.0);
    EXPECT_LT(scalar(parametric, off), p0);  // point 0 no longer counts
    EXPECT_NE(scalar(amplitude, off), a0);   // point 0 still counts, with R = 0
}

TEST(CircuitObjective, FormulaErrorLeavesTheOutputsUntouched)
{
    const EvaluationPlan plan = compilePlan("(R1*U1)", 1);
    const MeasuredSpectrum measured = syntheticSpectrum(compilePlan("(R1*R2)", 1), {10.0, 5.0}, 1, 100, 5);
    const UserElement failing("ln(0-P1)", "0");
    CircuitObjective objective(plan, &failing, measured, Weighting::Amplitude, {}, {1e6, 1e6}, {0, 0});
    objective.current()[0] = 10.0;
    objective.current()[1] = 5.0;
    std::vector<double> terms(objective.residualCount(), -3.0);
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
TEST(CircuitObjective, GuardsWriteIntoTheEvaluatedVector)
{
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
