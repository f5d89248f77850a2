// The default fitter ("LevMarq") as a scientist checks it: spectra whose answer is known,
// fitted from ordinary starts 2-5 times off the truth; the exact least-squares optimum of
// a model that is linear in its parameters; limits as bounds; fixed parameters held
// exactly by every minimiser.
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "fitting/fit_driver.h"
#include "fitting_cases.h"
#include "text/number_format.h"

namespace quorv {
namespace {

using testing::buildFittingCircuit;
using testing::FittingCase;
using testing::fittingCases;
using testing::setColumn;
using testing::syntheticSpectrum;

std::string modeName(Weighting mode)
{
    switch (mode) {
    case Weighting::Unweighted:
        return "unweighted";
    case Weighting::Amplitude:
        return "amplitude";
    case Weighting::Parametric:
        return "parametric";
    case Weighting::Customized:
        return "customized";
    }
    return "?";
}

FitOutcome fitWith(Workspace& ws, FitRecord& record, std::vector<std::string>* messages = nullptr)
{
    FitControl control(nullptr, nullptr, [messages](const std::string& m) {
        if (messages) messages->push_back(m);
    });
    return FitDriver(ws, control, record).fitModel();
}

// Recovery over noisy copies (seeds 1000 ...) from the fixed ordinary start of each case,
// or from random starts 2-5 times off: at least 95 % weighted, 90 % unweighted.
struct RobustnessCase {
    std::size_t fittingCase;
    Weighting mode;
    int copies;
    int atLeast;
    bool randomStarts = false;
};

std::string caseName(const RobustnessCase& c)
{
    return std::string(fittingCases()[c.fittingCase].name) + "_" + modeName(c.mode) + (c.randomStarts ? "_random" : "");
}

void PrintTo(const RobustnessCase& c, std::ostream* os) { *os << caseName(c); }

class DefaultFitterRobustness : public ::testing::TestWithParam<RobustnessCase> {};

TEST_P(DefaultFitterRobustness, RecoversTheTruthFromOrdinaryStarts)
{
    const RobustnessCase& r = GetParam();
    const FittingCase& c = fittingCases()[r.fittingCase];
    int recovered = 0;
    std::mt19937 gen(77);
    for (int copy = 0; copy < r.copies; ++copy) {
        Workspace ws;
        testing::prepare(ws, c, 1000 + static_cast<unsigned>(copy), r.mode);
        setColumn(ws, ParameterTable::kResultColumn,
                  r.randomStarts ? testing::randomStart(c, ws.table.readLimits(), gen) : c.initial);
        FitRecord record;
        if (fitWith(ws, record).end != FitEnd::Completed) continue;
        recovered += testing::withinFivePercent(c, record.result) ? 1 : 0;
    }
    EXPECT_GE(recovered, r.atLeast) << "of " << r.copies;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DefaultFitterRobustness,
    ::testing::Values(RobustnessCase{0, Weighting::Amplitude, 20, 19}, RobustnessCase{0, Weighting::Unweighted, 20, 18},
                      RobustnessCase{0, Weighting::Parametric, 10, 9}, RobustnessCase{1, Weighting::Amplitude, 10, 10},
                      RobustnessCase{1, Weighting::Unweighted, 10, 9}, RobustnessCase{2, Weighting::Amplitude, 20, 19},
                      RobustnessCase{2, Weighting::Unweighted, 20, 18},
                      RobustnessCase{0, Weighting::Amplitude, 20, 19, true},
                      RobustnessCase{0, Weighting::Unweighted, 20, 18, true},
                      RobustnessCase{2, Weighting::Amplitude, 20, 19, true},
                      RobustnessCase{2, Weighting::Unweighted, 20, 18, true}),
    [](const auto& info) { return caseName(info.param); });

// R1 + L1 is linear in its parameters: Z' = R, -Z'' = -omega L. The weighted least-squares
// optimum is then closed-form per part: R = sum(w_re R_j) / sum(w_re),
// L = -sum(w_im omega_j X_j) / sum(w_im omega_j^2).
TEST(DefaultFitter, ReachesTheClosedFormLeastSquaresOptimum)
{
    for (Weighting mode : {Weighting::Unweighted, Weighting::Amplitude, Weighting::Parametric}) {
        Workspace ws;
        buildFittingCircuit(ws, "R*0-L-1-1*");  // rows R1, L1
        ws.measured = syntheticSpectrum(*ws.plan, {10.0, 2e-6}, 10.0, 1e6, 41, 0.02, 3);
        ws.settings.weighting = static_cast<int>(mode);
        setColumn(ws, ParameterTable::kResultColumn, std::vector<double>{40.0, 5e-7});
        long double sr = 0, swr = 0, sx = 0, swx = 0;
        for (std::size_t j = 0; j < ws.measured.size(); ++j) {
            const long double R = ws.measured.re[j], X = ws.measured.negIm[j], w = ws.measured.omega[j];
            long double wre = 1, wim = 1;
            if (mode == Weighting::Amplitude) wre = wim = 1 / (R * R + X * X);
            if (mode == Weighting::Parametric) wre = 1 / (R * R), wim = 1 / (X * X);
            sr += wre * R;
            swr += wre;
            sx += -wim * w * X;
            swx += wim * w * w;
        }
        FitRecord record;
        ASSERT_EQ(fitWith(ws, record).end, FitEnd::Completed);
        EXPECT_NEAR(record.result[0], static_cast<double>(sr / swr), 1e-8 * 10.0) << modeName(mode);
        EXPECT_NEAR(record.result[1], static_cast<double>(sx / swx), 1e-8 * 2e-6) << modeName(mode);
    }
}

// The least-squares optimum of a nonlinear fit: "LevMarq" from an ordinary start ends where
// Newton, which polishes with a simplex, ends from the truth, to 1e-4 of the statistic (it
// used to end 0.3-3 % above it).
TEST(DefaultFitter, StatisticMatchesTheBestOtherMinimiser)
{
    const FittingCase& c = fittingCases()[1];
    auto statistic = [&](const char* algorithm, const std::vector<double>& start) {
        Workspace ws;
        testing::prepare(ws, c, 1001, Weighting::Amplitude);
        ws.settings.algorithm = algorithm;
        setColumn(ws, ParameterTable::kResultColumn, start);
        FitRecord record;
        fitWith(ws, record);
        return record.statistics.amplitude;
    };
    const double levenbergMarquardt = statistic("LevMarq", c.initial), newton = statistic("Newton", c.truth);
    EXPECT_LE(levenbergMarquardt, newton * (1.0 + 1e-4));
}

// A typed start outside its limits is named; the fit does not run.
TEST(DefaultFitter, StartOutsideItsLimitsIsNamed)
{
    Workspace ws;
    testing::prepare(ws, fittingCases()[1], 1, Weighting::Amplitude);
    setColumn(ws, ParameterTable::kResultColumn, std::vector<std::string>{"0.04", "20", "100"});
    FitRecord record;
    std::vector<std::string> messages;
    const FitOutcome outcome = fitWith(ws, record, &messages);
    EXPECT_EQ(outcome.end, FitEnd::Message);
    EXPECT_EQ(outcome.message, "Initial value of C1 is outside its limits");
    EXPECT_FALSE(record.made);
}

// Fixed rows (equal limits) stay exactly at their value in every minimiser; the others
// still move. A row fixed at 0 does not block the fit.
struct FixedCase {
    const char* algorithm;
    bool fits;  // the free rows reach the truth from the start (the simplex starts at random)
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.algorithm; }

class FixedParameter : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedParameter, StaysExactlyAtItsValue)
{
    const FixedCase& f = GetParam();
    Workspace ws;
    buildFittingCircuit(ws, "R*0-C-1-1*1-R-2-2*");  // rows C1, R1, R2
    const std::vector<double> truth = {1e-5, 20.0, 100.0};
    ws.measured = syntheticSpectrum(*ws.plan, truth, 0.01, 1e5, 41);
    ws.settings.algorithm = f.algorithm;
    setColumn(ws, ParameterTable::kResultColumn, std::vector<double>{2e-5, 20.0, 60.0});
    ws.table.setFixed(2, true);  // R1 at 20
    FitRecord record;
    ASSERT_EQ(fitWith(ws, record).end, FitEnd::Completed);
    EXPECT_EQ(record.result[1], 20.0);
    EXPECT_EQ(ws.table.cell(2, ParameterTable::kResultColumn), "20");
    if (f.fits) {
        EXPECT_NEAR(record.result[0], truth[0], 1e-3 * truth[0]);
        EXPECT_NEAR(record.result[2], truth[2], 1e-3 * truth[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FixedParameter,
                         ::testing::Values(FixedCase{"LevMarq", true}, FixedCase{"NM Simp", false},
                                           FixedCase{"Powell", true}, FixedCase{"Newton", true},
                                           FixedCase{"PAM", false}, FixedCase{"LBFG", false}),
                         [](const auto& info) {
                             std::string name = info.param.algorithm;
                             std::erase(name, ' ');
                             return name;
                         });

TEST(DefaultFitter, RowFixedAtZeroDoesNotBlockTheOthers)
{
    Workspace ws;
    buildFittingCircuit(ws, "R*0-C-1-1*1-R-2-2*");
    const std::vector<double> truth = {1e-5, 0.0, 100.0};
    ws.measured = syntheticSpectrum(*ws.plan, truth, 0.01, 1e5, 41);
    setColumn(ws, ParameterTable::kResultColumn, std::vector<double>{4e-5, 0.0, 300.0});
    ws.table.setFixed(2, true);
    FitRecord record;
    ASSERT_EQ(fitWith(ws, record).end, FitEnd::Completed);
    EXPECT_EQ(record.result[1], 0.0);
    EXPECT_NEAR(record.result[0], 1e-5, 1e-8);
    EXPECT_NEAR(record.result[2], 100.0, 1e-4);
}

}  // namespace
}  // namespace quorv
