/*
 * Tests ParameterTable, the grid of parameter rows built from a circuit's element counts. Row 0
 * holds the headers and each later row holds one parameter, with its label in column 0. Simulation
 * layout has two columns; fitting layout has six: upper limit, lower limit, result or initial
 * value, and error. The tests cover row order, defaults, fixing rows, reading limits and carrying
 * values between the two layouts. A call to toFitting or toSimulation changes the layout, and
 * rebuild fills the rows for that layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_expression.h"
#include "circuit/parameter_table.h"

namespace quorv {
namespace {

// Starts at row 1 to skip the header row.
std::vector<std::string> labels(const ParameterTable& t)
{
    std::vector<std::string> out;
    for (int r = 1; r < t.rowCount(); ++r) out.push_back(t.cell(r, 0));
    return out;
}

// The layout is chosen before rebuild so that rebuild fills the defaults for that layout; uCount
// is the number of parameters a U element gets.
ParameterTable built(const std::string& code, bool fitting, size_t uCount = 1)
{
    Circuit c;
    c.replay(code);
    ParameterTable t;
    if (fitting) t.toFitting();
    t.rebuild(countKinds(c.expression()), uCount);
    return t;
}

TEST(ParameterTable, RowsFollowTheCatalogueOrder)
{
    // R1 in series with (C1 parallel CPE1), placed in that order.
    EXPECT_EQ(labels(built("R*0-C-1-1*1-P-2-2*", false)),
              (std::vector<std::string>{"   C1", "   R1", "   P1", "   n1"}));
    EXPECT_EQ(labels(built("D*0-D-1-1*", false)),
              (std::vector<std::string>{"   Wsr1", "   Wsc1", "   Wsr2", "   Wsc2"}));
    EXPECT_EQ(labels(built("R*0-U-1-1*", false, 3)), (std::vector<std::string>{"   R1", "   UP1", "   UP2", "   UP3"}));
}

TEST(ParameterTable, DefaultsDependOnTheLayout)
{
    ParameterTable sim = built("C*0-R-1-1*", false);
    EXPECT_EQ(sim.columnCount(), 2);
    EXPECT_EQ(sim.cell(0, 1), "Values");
    // The C row has one simulation default, while in fitting it has separate limits (0.0005 and 0)
    // and an initial value of 0.000002.
    EXPECT_EQ(sim.cell(1, 1), "0.00002");
    ParameterTable fit = built("C*0-R-1-1*", true);
    EXPECT_EQ(fit.columnCount(), 6);
    EXPECT_EQ(fit.cell(0, 3), "Result/In.Val.");
    EXPECT_EQ(fit.cell(0, 4), "  Error %");
    EXPECT_EQ(fit.cell(1, 1), "0.0005");
    EXPECT_EQ(fit.cell(1, 2), "0");
    EXPECT_EQ(fit.cell(1, 3), "0.000002");
}

TEST(ParameterTable, FixingPinsTheLimitsAndUnfixingRestoresThem)
{
    ParameterTable t = built("C*0-R-1-1*", true);
    // Fixing copies the initial value into both limits. While the row is fixed, typed limits are
    // discarded and a typed value replaces both limits.
    t.setFixed(1, true);
    EXPECT_EQ(t.cell(1, 1), "0.000002");
    EXPECT_EQ(t.cell(1, 2), "0.000002");
    t.editCell(1, 1, "5");  // a typed limit of a fixed row does not last
    EXPECT_EQ(t.cell(1, 1), "0.000002");
    t.editCell(1, 3, "0.00003");  // a typed value becomes both limits
    EXPECT_EQ(t.cell(1, 1), "0.00003");
    EXPECT_EQ(t.cell(1, 2), "0.00003");
    t.setFixed(1, false);
    EXPECT_EQ(t.cell(1, 1), "0.0005");
    EXPECT_EQ(t.cell(1, 2), "0");
}

TEST(ParameterTable, ReadLimitsStopsAtTheFirstBadText)
{
    ParameterTable t = built("C*0-R-1-1*", true);
    // Rows are read in order, upper limit before lower. Limits read before a bad cell are kept,
    // and the error names the first bad cell.
    LimitsReading ok = t.readLimits();
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.upper, (std::vector<double>{0.0005, 1000000}));
    t.setCell(2, 2, "0x");
    LimitsReading bad = t.readLimits();
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(*bad.error, "Limits error: R1 lower limit");
    EXPECT_DOUBLE_EQ(bad.upper[0], 0.0005);
    t.setCell(1, 1, "");
    // Both cells are now bad, but C1 is row 1, so its empty upper limit is reported before R1's
    // lower limit.
    EXPECT_EQ(*t.readLimits().error, "Limits error: C1 upper limit");
}

TEST(ParameterTable, ModeRoundTripRestoresInitialValuesNotSimulationEdits)
{
    Circuit c;
    c.replay("C*0-R-1-1*");
    ParameterTable t;
    t.toFitting();
    t.rebuild(countKinds(c.expression()), 1);
    t.setCell(2, 3, "123");
    t.setCell(2, 1, "999");
    // Switching to simulation carries the fitting initial value of 123 into the value column.
    t.toSimulation();
    EXPECT_EQ(t.columnCount(), 2);
    EXPECT_EQ(t.cell(2, 1), "123");
    t.setCell(2, 1, "456");  // typed in Simulation mode
    t.toFitting();
    t.rebuild(countKinds(c.expression()), 1);
    // The simulation edit of 456 is not carried back. Restoring brings back the saved 123, while
    // rebuild has reset the limits to their defaults.
    t.restoreSavedInitialValues();
    EXPECT_EQ(t.cell(2, 3), "123");
    EXPECT_EQ(t.cell(2, 1), "1000000");  // limits back to the defaults
}

TEST(ParameterTable, ClearKeepsColumnsAndOneEmptyRow)
{
    ParameterTable t = built("C*0-R-1-1*", true);
    // Clearing keeps the fitting layout and leaves one empty parameter row below the header.
    t.clear();
    EXPECT_EQ(t.columnCount(), 6);
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.parameterCount(), 0u);
    EXPECT_EQ(t.cell(1, 0), "");
}

}  // namespace
}  // namespace quorv
