#include "fitting/parameter_errors.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "evaluation/evaluation_plan.h"
#include "fit_fixtures.h"
#include "fitting/fit_statistics.h"

namespace quorv {
namespace {

using testing::syntheticSpectrum;

// R1 in series with (C1 parallel R2), rows C1, R1, R2, fitted to a noisy spectrum of
// itself: the reduced misfit of the exact values is S0.
struct Fixture {
    EvaluationPlan plan = compilePlan("(R1*(C1^R2))", 1);
    std::vector<double> theta = {1e-5, 10.0, 100.0};
    MeasuredSpectrum measured = syntheticSpectrum(plan, theta, 0.1, 1e4, 31, 0.01, 3);

    double reducedMisfit(std::span<const double> p, Weighting mode)
    {
        PlainEvaluator e(plan);
        long double q = 0;
        for (std::size_t j = 0; j < measured.size(); ++j) {
            const Impedance z = *e.evaluate(p, measured.omega[j]);
            q += pointTerm(mode, measured.re[j], measured.negIm[j], z.re, z.x);
        }
        return static_cast<double>(q / (measured.size() - p.size()));
    }
};

// At the reported distance the misfit has departed from S0 by u S0, u = 0.999 P / (N - P).
TEST(ParameterErrors, ReportedDistanceIsWhereTheMisfitDepartsByU)
{
    Fixture f;
    for (Weighting mode : {Weighting::Unweighted, Weighting::Amplitude, Weighting::Parametric}) {
        const double s0 = f.reducedMisfit(f.theta, mode);
        PlainEvaluator evaluator(f.plan);
        FitControl control;
        const ParameterErrorEstimate estimate =
            estimateParameterErrors(evaluator, f.measured, mode, f.theta, s0, control);
        ASSERT_EQ(estimate.texts.size(), 3u);
        const double u = 0.999 * 3 / (31 - 3);
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_NE(estimate.texts[i], kUnknownError) << i;
            std::vector<double> p = f.theta;
            p[i] *= 1.0 + std::stod(estimate.texts[i]) / 100.0;
            const double departure = std::fabs(s0 - f.reducedMisfit(p, mode));
            EXPECT_NEAR(departure, u * s0, 1e-3 * u * s0) << "mode " << static_cast<int>(mode) << " row " << i;
        }
    }
}

TEST(ParameterErrors, UnboundedZeroAndNegativeValuesGiveHashes)
{
    Fixture f;
    // A huge series capacitance has no influence: the departure stays below u S0 up to 15x.
    const EvaluationPlan plan = compilePlan("((R1*C1)^R2)", 1);
    const std::vector<double> theta = {1e3, 10.0, 100.0};
    const MeasuredSpectrum measured = syntheticSpectrum(plan, theta, 0.1, 1e4, 31, 0.01, 3);
    f.plan = plan;
    f.measured = measured;
    const double s0 = f.reducedMisfit(theta, Weighting::Amplitude);
    PlainEvaluator evaluator(plan);
    FitControl control;
    ParameterErrorEstimate e = estimateParameterErrors(evaluator, measured, Weighting::Amplitude, theta, s0, control);
    EXPECT_EQ(e.texts[0], kUnknownError);
    EXPECT_NE(e.texts[1], kUnknownError);

    const std::vector<double> zeroAndNegative = {0.0, -10.0, 100.0};
    e = estimateParameterErrors(evaluator, measured, Weighting::Amplitude, zeroAndNegative, s0, control);
    EXPECT_EQ(e.texts[0], kUnknownError);
    EXPECT_EQ(e.texts[1], kUnknownError);
    EXPECT_FALSE(e.formulaError);
}

// Subnormal fitted values: a tenth of the smallest one rounds away, and near it no double
// lies between two neighbours, so neither the growth nor the bisection may count on
// progress. Each search must end (with "###" when nothing can be bracketed).
struct SubnormalCase {
    const char* name;
    std::vector<double> theta;  // R1, R2 of R1 in series with R2, fitted exactly (S0 = 0)
    bool bracketed;             // whether R1's search finds a bracket
};

void PrintTo(const SubnormalCase& c, std::ostream* os) { *os << c.name; }

class ParameterErrorsSubnormal : public ::testing::TestWithParam<SubnormalCase> {};

TEST_P(ParameterErrorsSubnormal, SearchEnds)
{
    const SubnormalCase& c = GetParam();
    const EvaluationPlan plan = compilePlan("(R1*R2)", 1);
    const MeasuredSpectrum measured = syntheticSpectrum(plan, c.theta, 1, 100, 9);
    PlainEvaluator evaluator(plan);
    FitControl control;
    const ParameterErrorEstimate e =
        estimateParameterErrors(evaluator, measured, Weighting::Unweighted, c.theta, 0.0, control);
    ASSERT_EQ(e.texts.size(), 2u);
    EXPECT_EQ(e.texts[0] != kUnknownError, c.bracketed) << e.texts[0];
}

const SubnormalCase kSubnormalCases[] = {
    {"SmallestCannotGrow", {4.9406564584124654e-324, 1e3}, false},
    {"MidpointRoundsToTheUpperEnd", {21 * 4.9406564584124654e-324, 2 * 4.9406564584124654e-324}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParameterErrorsSubnormal, ::testing::ValuesIn(kSubnormalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParameterErrors, FormulaErrorLeavesTheRestUnknown)
{
    const EvaluationPlan plan = compilePlan("(R1*U1)", 1);
    const MeasuredSpectrum measured = syntheticSpectrum(plan, {10.0, 5.0}, 1, 100, 9, 0.01);
    const UserElement failing("ln(0-P1)", "0");
    PlainEvaluator evaluator(plan, &failing);
    FitControl control;
    const ParameterErrorEstimate e = estimateParameterErrors(evaluator, measured, Weighting::Amplitude,
                                                             std::vector<double>{10.0, 5.0}, 1e-4, control);
    EXPECT_TRUE(e.formulaError);
    EXPECT_EQ(e.texts, (std::vector<std::string>{kUnknownError, kUnknownError}));
}

}  // namespace
}  // namespace quorv
