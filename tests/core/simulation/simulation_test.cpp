/*
 * Tests the simulation step and its frequency grid. Each test builds a workspace from circuit code
 * and puts settings and table cells in as text. It then runs simulate() and checks what comes
 * back: the first error message, the spectrum, the fixed axis ranges for flat curves, or the
 * preprocessed formulas. A workspace must have its circuit replayed and its model rebuilt before
 * simulate() is called, which workspaceFor does.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "simulation/frequency_grid.h"
#include "simulation/simulation.h"
#include "workspace/workspace.h"

namespace quorv {
namespace {

// Replays the circuit code and then rebuilds the circuit model, so the workspace's model matches
// the circuit before simulate() reads it.
Workspace workspaceFor(const std::string& code)
{
    Workspace ws;
    ws.circuit.replay(code);
    rebuildCircuitModel(ws);
    return ws;
}

TEST(FrequencyGrid, DefaultGridHasTwelveAndAHalfPointsPerDecade)
{
    // 101 points from 0.001 to 100000 span 8 decades in 100 steps, so each decade has 12.5 steps.
    // Index 25 is two decades up at 0.1, and index 50 is four decades up at 10.
    std::vector<double> f = logFrequencyGrid(0.001, 100000, 101);
    ASSERT_EQ(f.size(), 101u);
    EXPECT_EQ(f[0], 0.001);
    EXPECT_EQ(f[100], 100000.0);
    EXPECT_NEAR(f[25], 0.1, 1e-12);
    EXPECT_NEAR(f[50], 10, 1e-10);
    EXPECT_NEAR(f[75], 1000, 1e-8);
    // One point gives just the start, two points give both ends, and equal ends give every point
    // at that value.
    EXPECT_EQ(logFrequencyGrid(3, 7, 1), std::vector<double>{3});
    EXPECT_EQ(logFrequencyGrid(3, 7, 2), (std::vector<double>{3, 7}));
    for (double v : logFrequencyGrid(5, 5, 5)) EXPECT_NEAR(v, 5.0, 1e-14);
}

// Each field holds the text put into one setting or cell, and message is the error that simulate()
// is expected to report first.
struct InputCase {
    const char* name;
    const char* points;
    const char* from;
    const char* to;
    const char* uCount;
    const char* value;
    const char* message;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class SimulationInputs : public testing::TestWithParam<InputCase> {};

// The "x" fields in later columns are never valid, so each case only passes if the earlier field
// is checked and rejected before them. For example, PointsNotInteger has "x" everywhere else and
// still reports Points.
TEST_P(SimulationInputs, AreCheckedInOrder)
{
    const InputCase& c = GetParam();
    Workspace ws = workspaceFor("R*0-C-1-1*");
    ws.settings.simulationPoints = c.points;
    ws.settings.simulationFrom = c.from;
    ws.settings.simulationTo = c.to;
    ws.settings.uCount = c.uCount;
    // In ComputesTheSpectrumOnTheGrid, row 1 of column 1 acts as the capacitance (1e-5) and row 2
    // as the resistance (100).
    ws.table.setCell(1, 1, c.value);
    SimulationOutcome outcome = simulate(ws);
    ASSERT_TRUE(outcome.message);
    EXPECT_EQ(*outcome.message, c.message);
}

const InputCase kInputCases[] = {
    {"PointsNotInteger", "1.5", "x", "x", "x", "x", "Invalid numeric imput: Points!"},
    {"PointsZero", "0", "1", "2", "1", "1", "Invalid numeric imput: Points!"},
    {"PointsBeyondMemory", "10000001", "1", "2", "1", "1", "Invalid numeric imput: Points!"},
    {"FromNotPositive", "5", "0", "x", "x", "x", "invalid Frequency range"},
    {"ToBelowFrom", "5", "10", "1", "x", "x", "invalid Frequency range"},
    {"UCountNotInteger", "5", "1", "10", "one", "x", "Invalid number of U-element parameters"},
    {"CommaInValue", "5", "1", "10", "1", "1,5", "invalid fixed value"},
};
// Names each instance after its case name, so a failure shows which row failed.
INSTANTIATE_TEST_SUITE_P(Table, SimulationInputs, testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simulation, ComputesTheSpectrumOnTheGrid)
{
    Workspace ws = workspaceFor("R*0-C-1-1*");
    ws.table.setCell(1, 1, "1e-5");
    ws.table.setCell(2, 1, "100");
    ws.settings.simulationPoints = "3";
    ws.settings.simulationFrom = "1";
    ws.settings.simulationTo = "100";
    SimulationOutcome outcome = simulate(ws);
    ASSERT_TRUE(outcome.ok());
    ASSERT_EQ(outcome.spectrum.size(), 3u);
    // Three points on a log grid from 1 to 100 are 1, 10 and 100.
    EXPECT_NEAR(outcome.spectrum.freq[1], 10, 1e-12);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(outcome.spectrum.re[i], 100);
        // A series R and C gives -Z'' = 1/(2πfC). At f = 1 and C = 1e-5 that is about 15915.
        EXPECT_NEAR(outcome.spectrum.negIm[i], 1 / (2 * M_PI * outcome.spectrum.freq[i] * 1e-5), 1e-9);
    }
    // Z' is 100 everywhere: the curve is degenerate in x.
    ASSERT_TRUE(outcome.fixedAxes);
    // A flat value of 100 gets an axis range of plus and minus 10%, which is 90 to 110.
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->bottomMin, 90);
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->bottomMax, 110);
}

TEST(Simulation, DegenerateCurvesGetFixedAxes)
{
    // Two resistors give a constant Z' and a -Z'' of zero at every point. Zero gets the range -0.5
    // to 0.5, and the Z' of 2000 (two defaults of 1000) gets 1800 to 2200.
    Workspace ws = workspaceFor("R*0-R-1-1*");
    SimulationOutcome outcome = simulate(ws);
    ASSERT_TRUE(outcome.ok());
    ASSERT_TRUE(outcome.fixedAxes);
    EXPECT_EQ(outcome.fixedAxes->leftMin, -0.5);
    EXPECT_EQ(outcome.fixedAxes->leftMax, 0.5);
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->bottomMin, 1800);
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->bottomMax, 2200);

    // When From equals To, every point has the same frequency, so both coordinates are flat even
    // for an R-C circuit.
    Workspace same = workspaceFor("R*0-C-1-1*");
    same.settings.simulationFrom = "10";
    same.settings.simulationTo = "10";
    same.settings.simulationPoints = "5";
    outcome = simulate(same);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.spectrum.size(), 5u);
    EXPECT_TRUE(outcome.fixedAxes);
}

TEST(Simulation, NegativeDegenerateValuesKeepTheAxesTheRightWayRound)
{
    // An inductor at one frequency: -Z'' is the same negative value at every point.
    Workspace ws = workspaceFor("R*0-L-1-1*");
    ws.settings.simulationFrom = "10";
    ws.settings.simulationTo = "10";
    ws.settings.simulationPoints = "3";
    SimulationOutcome outcome = simulate(ws);
    ASSERT_TRUE(outcome.ok());
    ASSERT_TRUE(outcome.fixedAxes);
    const double y = outcome.spectrum.negIm[0];
    ASSERT_LT(y, 0);
    // For a negative y, 1.1*y is the lower value, so the minimum uses 1.1 and the maximum uses
    // 0.9, which keeps the minimum below the maximum.
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->leftMin, 1.1 * y);
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->leftMax, 0.9 * y);
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->bottomMin, 900);
    EXPECT_DOUBLE_EQ(outcome.fixedAxes->bottomMax, 1100);
}

// A uCount of 0 passes when no U element is present. A uCount of -2 is a valid integer, so it gets
// past the input checks and only fails when the parameter count is matched against U.
TEST(Simulation, AUCountBelowOneIsLeftToTheMisfitCheck)
{
    Workspace plain = workspaceFor("R*0-C-1-1*");
    plain.settings.uCount = "0";
    EXPECT_TRUE(simulate(plain).ok());
    Workspace user = workspaceFor("R*0-U-1-1*");
    user.settings.uCount = "-2";
    SimulationOutcome outcome = simulate(user);
    ASSERT_TRUE(outcome.message);
    EXPECT_EQ(*outcome.message, "Parser error: number of parameters misfit in U[-2]");
}

TEST(Simulation, ReportsThePreprocessedFormulasForTheFields)
{
    Workspace ws = workspaceFor("R*0-U-1-1*");
    ws.settings.reFormula = "p1*2";
    ws.settings.negImFormula = "-w*1";
    SimulationOutcome outcome = simulate(ws);
    ASSERT_TRUE(outcome.ok());
    ASSERT_TRUE(outcome.preprocessedFormulas);
    // Preprocessing turns p1 into P1 and rewrites the leading "-w" as "-1*w".
    EXPECT_EQ(outcome.preprocessedFormulas->first, "P1*2");
    EXPECT_EQ(outcome.preprocessedFormulas->second, "-1*w*1");
    EXPECT_DOUBLE_EQ(outcome.spectrum.re[0], 1000 + 2);  // R1 default 1000, U P1 default 1
}

}  // namespace
}  // namespace quorv
