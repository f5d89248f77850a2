/*
 * Runs FitDriver end to end on R1 in series with (R2 parallel C1) and checks what it leaves
 * behind: the table's result and error columns, the fitted spectrum, the statistics lines and the
 * messages. The fixture's prepare() must run before fit(): it builds the circuit into the shared
 * workspace, makes a seeded synthetic spectrum and types the start values. fit() then hands the
 * workspace, the record and a FitControl, which carries the poll callback and a message sink, to a
 * fresh driver. One parametrised suite covers every input check that ends a fit with a message;
 * the other tests cover limits, fixed and negative values, stopping, zero divisors and the
 * user-defined element.
 */
#include "fitting/fit_driver.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "fitting/parameter_errors.h"
#include "text/number_format.h"

namespace quorv {
namespace {

using testing::buildFittingCircuit;
using testing::setColumn;
using testing::syntheticSpectrum;

// R1 in series with (R2 parallel C1): rows C1, R1, R2.
constexpr const char* kCode = "R*0-R-1-1*1-C-2-2*";
// In table row order C1, R1, R2; every synthetic spectrum here is made from these values, so a
// good fit comes back to them.
const std::vector<double> kValues = {1e-5, 10.0, 100.0};

class FitDriverTest : public ::testing::Test {
protected:
    // Starts are three times the truth for C1 (3e-5) and R1 (30) but a third of it for R2 (33).
    // They are given as strings, so the driver parses them as it would typed cells.
    void prepare(std::size_t points, double noise = 0.0)
    {
        buildFittingCircuit(ws, kCode);
        // An ASSERT here only returns from prepare; the calling test still runs fit() afterwards.
        ASSERT_EQ(ws.table.parameterCount(), 3u);
        ws.measured = syntheticSpectrum(*ws.plan, kValues, 0.1, 1e4, points, noise, 5);
        setColumn(ws, ParameterTable::kResultColumn, std::vector<std::string>{"3e-5", "30", "33"});
    }

    FitOutcome fit()
    {
        // A test that needs a stop must set poll before calling fit().
        FitControl control(poll, nullptr, [this](const std::string& m) { messages.push_back(m); });
        FitDriverOptions options;
        // Sets entered only if the driver reaches the fitting state; the message cases compare it
        // with the outcome's fittingStateEntered.
        options.enterFittingState = [this] { entered = true; };
        FitDriver driver(ws, control, record, options);
        return driver.fitModel();
    }

    // std::stod throws on a cell that is not a number, and gtest reports that as a failure.
    std::vector<double> resultColumn() const
    {
        std::vector<double> v;
        for (int r = 1; r <= 3; ++r) v.push_back(std::stod(ws.table.cell(r, ParameterTable::kResultColumn)));
        return v;
    }

    Workspace ws;
    FitRecord record;
    PollCallback poll;
    std::vector<std::string> messages;
    bool entered = false;
};

TEST_F(FitDriverTest, FitsAndFillsTableStatisticsAndErrors)
{
    // 31 points with 1 % noise, so the check below allows 5 % per value.
    prepare(31, 0.01);
    const FitOutcome outcome = fit();
    ASSERT_EQ(outcome.end, FitEnd::Completed) << outcome.message;
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(entered);
    const std::vector<double> fitted = resultColumn();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fitted[i], kValues[i], 0.05 * kValues[i]) << i;
    ASSERT_EQ(ws.fitted.size(), ws.measured.size());
    ASSERT_EQ(record.statisticsLines.size(), 7u);
    EXPECT_EQ(record.statisticsLines[0], "Statistics of the model:");
    EXPECT_EQ(record.statisticsLines[5], "r^2 (amplitude) = " + formatShort(record.statistics.amplitude));
    // The count 7 holds only for this spectrum, seed and start.
    EXPECT_EQ(record.statisticsLines[6], "number of iterations =7");
    EXPECT_FALSE(record.warning);
    // Each error cell must hold a number between 0 and 100, not the unknown-error marker.
    for (int r = 1; r <= 3; ++r) {
        const std::string error = ws.table.cell(r, ParameterTable::kErrorColumn);
        EXPECT_NE(error, kUnknownError) << r;
        EXPECT_GT(std::stod(error), 0.0) << r;
        EXPECT_LT(std::stod(error), 100.0) << r;
    }
}

// N = P + 2 is the smallest spectrum that fits; every statistic is divided by N - P = 2.
TEST_F(FitDriverTest, SmallestSpectrumDividesStatisticsByTwo)
{
    // 5 points for 3 parameters gives N - P = 2.
    prepare(5, 0.02);
    ASSERT_EQ(fit().end, FitEnd::Completed);
    double complex = 0.0, real = 0.0;
    for (std::size_t j = 0; j < 5; ++j) {
        const double a = ws.measured.re[j] - ws.fitted.re[j];
        const double b = ws.measured.negIm[j] - ws.fitted.negIm[j];
        complex += a * a + b * b;
        real += a * a;
    }
    // The + 1e-300 keeps the tolerance above zero if a sum came out exactly zero.
    EXPECT_NEAR(record.statistics.complex, complex / 2, 1e-9 * complex + 1e-300);
    EXPECT_NEAR(record.statistics.real, real / 2, 1e-9 * real + 1e-300);
}

// change is applied after prepare(). fittingState says whether the driver enters the fitting state
// before it gives up.
struct MessageCase {
    const char* name;
    std::function<void(Workspace&)> change;
    std::string message;
    bool fittingState;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class FitDriverMessages : public FitDriverTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(FitDriverMessages, EndsWithTheMessage)
{
    const MessageCase& c = GetParam();
    prepare(11);
    c.change(ws);
    // Taken after change(), so the InitialValue case's "1,5" is part of it; a refused fit must
    // leave all three cells exactly as they were.
    const std::vector<std::string> before = {ws.table.cell(1, 3), ws.table.cell(2, 3), ws.table.cell(3, 3)};
    const FitOutcome outcome = fit();
    EXPECT_EQ(outcome.end, FitEnd::Message);
    EXPECT_EQ(outcome.message, c.message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(outcome.fittingStateEntered, c.fittingState);
    EXPECT_EQ(entered, c.fittingState);
    EXPECT_FALSE(record.made);
    EXPECT_TRUE(ws.fitted.empty());
    EXPECT_EQ(before, (std::vector<std::string>{ws.table.cell(1, 3), ws.table.cell(2, 3), ws.table.cell(3, 3)}));
}

// Each refused value is close to a valid one: "10 " fails on its trailing space, and point numbers
// in the messages count from 1, so omega[6] is reported as point 7. resize(4) gives N = P + 1.
// Only the initial-value check runs after the fitting state is entered.
INSTANTIATE_TEST_SUITE_P(
    Checks, FitDriverMessages,
    ::testing::Values(
        MessageCase{"NoData", [](Workspace& w) { w.measured.clear(); }, "data to fit?", false},
        MessageCase{"IterationLimit", [](Workspace& w) { w.settings.maxIterations = "10 "; },
                    "Number of iterations error", false},
        MessageCase{"PowellIterationLimit",
                    [](Workspace& w) {
                        // Powell reads its own iteration setting, and a fractional count is
                        // refused there.
                        w.settings.algorithm = "Powell";
                        w.settings.maxIterationsPowell = "3.5";
                    },
                    "Number of iterations error", false},
        MessageCase{"UCount", [](Workspace& w) { w.settings.uCount = "two"; }, "Invalid number of U-element parameters",
                    false},
        MessageCase{"NEqualsPPlusOne", [](Workspace& w) { w.measured.resize(4); },
                    "Number of data points must be > than number of parameters", false},
        // Parametric weighting divides by Z' and -Z'': points with a zero part are left out.
        MessageCase{"WeightingExcludesEveryPoint",
                    [](Workspace& w) {
                        // Weighting 3, the parametric mode described above; with -Z'' zero at
                        // every point there is nothing left to divide by.
                        w.settings.weighting = 3;
                        for (double& x : w.measured.negIm) x = 0.0;
                    },
                    "The weighting excludes every data point: each has a zero value that it divides by", false},
        MessageCase{"ZeroFrequency", [](Workspace& w) { w.measured.omega[6] = 0.0; },
                    "Point 7 of the spectrum has a frequency of zero or below; the fit needs positive frequencies",
                    false},
        MessageCase{"NegativeFrequency", [](Workspace& w) { w.measured.omega[0] = -1.0; },
                    "Point 1 of the spectrum has a frequency of zero or below; the fit needs positive frequencies",
                    false},
        MessageCase{"InitialValue", [](Workspace& w) { w.table.setCell(2, 3, "1,5"); }, "Invalid Initial Values: R1",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FitDriverTest, HiddenSettingsAreCheckedAfterTheIterationLimit)
{
    prepare(11);
    FitControl control(nullptr, nullptr, [this](const std::string& m) { messages.push_back(m); });
    ws.settings.plusPoints = "x";
    EXPECT_EQ(FitDriver(ws, control, record).fitModel().message, "Plus points error");
    ws.settings.plusPoints = "3";
    // The exponent form is refused even though it is a whole number.
    ws.settings.maxDivisions = "1e2";
    EXPECT_EQ(FitDriver(ws, control, record).fitModel().message, "Max. div. error");
    // Max. div. is still bad here, yet the iteration message wins, so that check runs first.
    ws.settings.maxIterations = "";
    EXPECT_EQ(FitDriver(ws, control, record).fitModel().message, "Number of iterations error");
}

TEST_F(FitDriverTest, UnreadableLimitIsReportedAndTheFitGoesOn)
{
    prepare(11);
    // Row 3 is R2. The unreadable limit gives exactly one message and the fit still completes.
    ws.table.setCell(3, ParameterTable::kLowerColumn, "low");
    const FitOutcome outcome = fit();
    EXPECT_EQ(outcome.end, FitEnd::Completed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Limits error: R2 lower limit");
}

// A fixed negative value stays where it is and its error is "###"; Restore Previous
// puts back the values the fit started from.
TEST_F(FitDriverTest, NegativeFittedValueHasNoErrorAndRestorePreviousUndoesTheFit)
{
    prepare(11, 0.01);
    ws.table.setCell(2, ParameterTable::kResultColumn, "-5");
    ws.table.setFixed(2, true);
    // C1 is typed as 0.
    ws.table.setCell(1, ParameterTable::kResultColumn, "0");
    ASSERT_EQ(fit().end, FitEnd::Completed);
    EXPECT_EQ(ws.table.cell(2, ParameterTable::kErrorColumn), "###");
    EXPECT_EQ(ws.table.cell(2, ParameterTable::kResultColumn).front(), '-');

    restorePreviousValues(ws.table, record);
    // C1 comes back as 1E-14, not the typed 0: the record keeps the value the fit actually started
    // from.
    EXPECT_EQ(ws.table.cell(1, ParameterTable::kResultColumn), "1E-14");
    EXPECT_EQ(ws.table.cell(2, ParameterTable::kResultColumn), "-5");
    EXPECT_EQ(ws.table.cell(3, ParameterTable::kResultColumn), "33");
}

// Stop pressed as the minimiser starts: the fit completes from the initial values.
TEST_F(FitDriverTest, StopBeforeTheFirstIterationStillFillsEverything)
{
    prepare(11);
    int polls = 0;
    // The first poll returns false and every later one true, so the stop lands as the minimiser
    // begins.
    poll = [&] { return ++polls >= 2; };
    const FitOutcome outcome = fit();
    ASSERT_EQ(outcome.end, FitEnd::Completed);
    EXPECT_TRUE(ws.stopRequested);
    // R1 keeps its typed start of 30.
    EXPECT_EQ(ws.table.cell(2, ParameterTable::kResultColumn), "30");
    EXPECT_EQ(record.statisticsLines.back(), "number of iterations =0");
    EXPECT_TRUE(record.warning);  // 3 times off
    EXPECT_EQ(ws.fitted.size(), 11u);
}

TEST_F(FitDriverTest, UnknownAlgorithmKeepsTheInitialValues)
{
    prepare(11);
    // Without the space of "NM Simp" the name matches no minimiser, so nothing moves and no
    // iteration count exists.
    ws.settings.algorithm = "NMSimp";
    ASSERT_EQ(fit().end, FitEnd::Completed);
    EXPECT_EQ(resultColumn(), (std::vector<double>{3e-5, 30, 33}));
    EXPECT_EQ(record.statisticsLines.size(), 6u);  // no iteration line
}

// Measured points that a weighting cannot divide by are skipped, never turned into NaN.
TEST_F(FitDriverTest, ZeroDivisorPointsDoNotSpoilTheFit)
{
    // prepare() runs again on each pass, overwriting the spectrum. Point 3 has both parts zero and
    // point 7 only -Z'', and each result must stay finite and within 5 %.
    for (int mode : {2, 3, 4}) {
        prepare(21, 0.0);
        ws.measured.re[3] = 0.0;
        ws.measured.negIm[3] = 0.0;
        ws.measured.negIm[7] = 0.0;
        ws.settings.weighting = mode;
        ASSERT_EQ(fit().end, FitEnd::Completed) << mode;
        const std::vector<double> fitted = resultColumn();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(fitted[i]));
            EXPECT_NEAR(fitted[i], kValues[i], 0.05 * kValues[i]) << "mode " << mode << " row " << i;
        }
        EXPECT_TRUE(std::isfinite(record.statistics.amplitude));
        EXPECT_TRUE(std::isfinite(record.statistics.parametric));
    }
}

// The user-defined element as R2 || C1 in formulas: the fit recovers P1 = R2, P2 = C1.
TEST_F(FitDriverTest, UserDefinedElementJoinsTheFit)
{
    ws.settings.uCount = "2";
    // The real part and -Z'' of a resistor P1 in parallel with a capacitor P2, for example Z' =
    // P1/(1+w²P1²P2²); the lower-case p1 is rewritten, as checked below.
    ws.settings.reFormula = "p1/(1+w*w*P1*P1*P2*P2)";
    ws.settings.negImFormula = "w*P1*P1*P2/(1+w*w*P1*P1*P2*P2)";
    buildFittingCircuit(ws, "R*0-U-1-1*");
    ASSERT_EQ(ws.table.parameterCount(), 3u);
    Workspace reference;
    buildFittingCircuit(reference, kCode);
    ws.measured = syntheticSpectrum(*reference.plan, kValues, 0.1, 1e4, 31);
    // Upper limits are set for all three rows so that each start, three times the truth, lies
    // below its limit.
    setColumn(ws, ParameterTable::kUpperColumn, std::vector<std::string>{"1000", "1000", "1"});
    setColumn(ws, ParameterTable::kResultColumn, std::vector<std::string>{"30", "300", "3e-5"});
    ASSERT_EQ(fit().end, FitEnd::Completed) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(ws.settings.reFormula, "P1/(1+w*w*P1*P1*P2*P2)");  // shown rewritten
    const std::vector<double> fitted = resultColumn();
    EXPECT_NEAR(fitted[0], 10.0, 0.01);
    EXPECT_NEAR(fitted[1], 100.0, 0.1);
    EXPECT_NEAR(fitted[2], 1e-5, 1e-8);
}

TEST_F(FitDriverTest, FormulaMisfitEndsBeforeTheFit)
{
    // The formula names P2, which the parser reports as a parameter misfit before the fitting
    // state is entered.
    ws.settings.reFormula = "P2";
    buildFittingCircuit(ws, "R*0-U-1-1*");
    ws.measured = syntheticSpectrum(*ws.plan, {10.0, 1.0}, 1, 100, 9);
    const FitOutcome outcome = fit();
    EXPECT_EQ(outcome.message, "Parser error: number of parameters misfit in U[1]");
    EXPECT_FALSE(outcome.fittingStateEntered);
}

TEST_F(FitDriverTest, FormulaErrorEndsTheFit)
{
    buildFittingCircuit(ws, "R*0-U-1-1*");
    // 0 - P1 is zero or negative for any P1 of 0 or above, where ln has no real value. The formula
    // is set after the circuit is built, and the fit still reports it, so the driver reads the
    // formula from the settings when it runs.
    ws.settings.reFormula = "ln(0-P1)";
    ws.measured = syntheticSpectrum(*ws.plan, {10.0, 1.0}, 1, 100, 9);
    const FitOutcome outcome = fit();
    EXPECT_EQ(outcome.end, FitEnd::FormulaError);
    EXPECT_TRUE(ws.formulaError);
    EXPECT_FALSE(record.made);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], kFormulaErrorMessage);
}

}  // namespace
}  // namespace quorv
