#include "fitting/fit_uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "fitting/fit_driver.h"
#include "fitting/student_t.h"

namespace quorv {
namespace {

using testing::buildFittingCircuit;
using testing::setColumn;
using testing::syntheticSpectrum;

FitRecord fitted(Workspace& ws)
{
    FitControl control;
    FitRecord record;
    EXPECT_EQ(FitDriver(ws, control, record).fitModel().end, FitEnd::Completed);
    return record;
}

// Two-sided 95 % quantiles of Student's t (Abramowitz and Stegun, table 26.10).
TEST(StudentT, QuantilesOfTheTables)
{
    EXPECT_NEAR(studentTQuantile(0.95, 1), 12.706204736, 1e-8);
    EXPECT_NEAR(studentTQuantile(0.95, 10), 2.228138852, 1e-8);
    EXPECT_NEAR(studentTQuantile(0.95, 120), 1.979930405, 1e-8);
    EXPECT_NEAR(studentTQuantile(0.99, 5), 4.032142984, 1e-8);
}

// R1 + L1 is linear in its parameters and its two columns are orthogonal (R moves the
// real residuals only, L the imaginary ones), so the covariance is closed-form:
// var R = s^2 / sum(w_re), var L = s^2 / sum(w_im omega^2), cov = 0, with s^2 = chi2/(n-2).
TEST(FitUncertainty, LinearModelHasTheClosedFormCovariance)
{
    Workspace ws;
    buildFittingCircuit(ws, "R*0-L-1-1*");
    ws.measured = syntheticSpectrum(*ws.plan, {10.0, 2e-6}, 10.0, 1e6, 41, 0.02, 3);
    setColumn(ws, ParameterTable::kResultColumn, std::vector<double>{12.0, 1.5e-6});
    const FitRecord record = fitted(ws);
    const FitUncertainty& u = record.uncertainty;
    long double wr = 0, wx = 0;
    for (std::size_t j = 0; j < ws.measured.size(); ++j) {
        const long double R = ws.measured.re[j], X = ws.measured.negIm[j], w = ws.measured.omega[j];
        wr += 1 / (R * R + X * X);
        wx += w * w / (R * R + X * X);
    }
    ASSERT_EQ(u.residuals, 82u);
    ASSERT_EQ(u.degreesOfFreedom, 80u);
    const double s2 = u.chi2 / 80.0;
    EXPECT_DOUBLE_EQ(*u.reducedChi2, s2);
    EXPECT_NEAR(u.covariance[0], s2 / static_cast<double>(wr), 1e-6 * s2 / static_cast<double>(wr));
    EXPECT_NEAR(u.covariance[3], s2 / static_cast<double>(wx), 1e-6 * s2 / static_cast<double>(wx));
    EXPECT_NEAR(u.correlation[1], 0.0, 1e-6);
    EXPECT_NEAR(u.interval95[0], studentTQuantile(0.95, 80) * u.standardError[0], 1e-15);
    EXPECT_NEAR(*u.aic, 82 * std::log(u.chi2 / 82) + 4, 1e-9);
    EXPECT_NEAR(*u.bic, 82 * std::log(u.chi2 / 82) + 2 * std::log(82.0), 1e-9);
    EXPECT_TRUE(u.note.empty());
}

// The standard errors describe the scatter of the fitted values over noise: 200 refits of
// the same R + RC spectrum with fresh noise spread as the errors of one fit say (20 %).
// The noise is 1 % of each part, which the parametric weighting makes uniform.
TEST(FitUncertainty, StandardErrorsMatchTheSpreadOfRefits)
{
    const std::vector<double> truth = {1e-5, 20.0, 100.0};  // C1, R1, R2
    const std::vector<double> start = {4e-5, 60.0, 30.0};
    std::vector<std::vector<double>> values(3);
    std::vector<double> predicted(3);
    for (unsigned copy = 0; copy < 200; ++copy) {
        Workspace ws;
        buildFittingCircuit(ws, "R*0-C-1-1*1-R-2-2*");
        ws.measured = syntheticSpectrum(*ws.plan, truth, 0.01, 1e5, 41, 0.01, 500 + copy);
        ws.settings.weighting = static_cast<int>(Weighting::Parametric);
        setColumn(ws, ParameterTable::kResultColumn, start);
        const FitRecord record = fitted(ws);
        for (std::size_t i = 0; i < 3; ++i) values[i].push_back(record.result[i]);
        if (copy == 0)
            for (std::size_t i = 0; i < 3; ++i) predicted[i] = record.uncertainty.standardError[i];
    }
    for (std::size_t i = 0; i < 3; ++i) {
        double mean = 0.0, var = 0.0;
        for (double v : values[i]) mean += v / 200.0;
        for (double v : values[i]) var += (v - mean) * (v - mean) / 199.0;
        EXPECT_NEAR(predicted[i], std::sqrt(var), 0.2 * std::sqrt(var)) << "row " << i;
    }
}

// Two resistors in series are fixed only by their sum: both are undetermined (no NaN),
// the capacitor is not.
TEST(FitUncertainty, InterchangeableParametersAreUndetermined)
{
    Workspace ws;
    buildFittingCircuit(ws, "R*0-R-1-1*0-C-1-2*");  // rows C1, R1, R2
    ws.measured = syntheticSpectrum(*ws.plan, {1e-5, 30.0, 70.0}, 0.1, 1e5, 31, 0.01, 7);
    setColumn(ws, ParameterTable::kResultColumn, std::vector<double>{2e-5, 50.0, 20.0});
    const FitRecord record = fitted(ws);
    const FitUncertainty& u = record.uncertainty;
    ASSERT_EQ(u.determined.size(), 3u);
    EXPECT_TRUE(u.determined[0]);
    EXPECT_FALSE(u.determined[1]);
    EXPECT_FALSE(u.determined[2]);
    EXPECT_FALSE(u.note.empty());
    for (double v : u.covariance) EXPECT_TRUE(std::isfinite(v));
    for (double v : u.correlation) EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(u.standardError[0], 0.0);
}

// Fixed rows are not free parameters: the figures cover the others only.
TEST(FitUncertainty, FixedRowsAreLeftOut)
{
    Workspace ws;
    buildFittingCircuit(ws, "R*0-C-1-1*1-R-2-2*");
    ws.measured = syntheticSpectrum(*ws.plan, {1e-5, 20.0, 100.0}, 0.01, 1e5, 41, 0.01, 9);
    setColumn(ws, ParameterTable::kResultColumn, std::vector<double>{2e-5, 20.0, 60.0});
    ws.table.setFixed(2, true);
    const FitRecord record = fitted(ws);
    EXPECT_EQ(record.uncertainty.rows, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(record.uncertainty.degreesOfFreedom, 80u);
}

}  // namespace
}  // namespace quorv
