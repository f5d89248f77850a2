/*
 * Tests the text written for fit results and the file helpers that store it. resultsLine joins
 * each row's result and error cells, and optionally a statistic, into one space-led CRLF line.
 * parameterTableExport writes the parameter table with a header for the six-column fitting layout
 * and without one for the two-column simulation layout. The statistic's formatting is pinned:
 * 0.00013413 stays as written, 123456.7 becomes 1.2346E05, and a chosen separator replaces the
 * decimal point. The file tests check that appending creates or extends a file, and that failed
 * writes and reads throw Error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "circuit/circuit.h"
#include "circuit/circuit_expression.h"
#include "files/result_writers.h"
#include "files/text_file.h"
#include "support/error.h"
#include "temp_folder.h"

namespace quorv {
namespace {

TEST(ResultsLine, ResultAndErrorPerRowThenTheStatistic)
{
    // Each ResultCells pair holds a result and its error, in table row order.
    std::vector<ResultCells> rows = {{"10.52", "1.3"}, {"0.0012", "2.7"}};
    EXPECT_EQ(resultsLine(rows, 0.00013413), " 10.52 1.3 0.0012 2.7 0.00013413\r\n");
    EXPECT_EQ(resultsLine(rows, 123456.7), " 10.52 1.3 0.0012 2.7 1.2346E05\r\n");
    EXPECT_EQ(resultsLine(rows, 1.25, ','), " 10.52 1.3 0.0012 2.7 1,25\r\n");
    // With nullopt the statistic and its leading space are both left out.
    EXPECT_EQ(resultsLine(rows, std::nullopt), " 10.52 1.3 0.0012 2.7\r\n");
}

TEST(ParameterTableExport, FittingLayoutHasAHeaderAndFiveCells)
{
    std::vector<std::vector<std::string>> rows = {
        {"R1", "1E10", "0", "100.5", "0.3", ""},
        {"C1", "1", "1E-12", "2E-6", "1.1", ""},
    };
    // A column count of 6 selects the fitting layout: a header line, then each row's name followed
    // by its next four cells, with the sixth, empty cell not written.
    EXPECT_EQ(parameterTableExport(rows, 6),
              "   Param. Up. Low.  Res.  Err.\r\n"
              "R1 1E10  0  100.5  0.3\r\n"
              "C1 1  1E-12  2E-6  1.1\r\n");
}

TEST(ParameterTableExport, SimulationLayoutHasNoHeader)
{
    std::vector<std::vector<std::string>> rows = {{"R1", "100"}, {"C1"}};
    // With 2 columns there is no header. A row that lacks its value still gets the space after its
    // name, and no rows give empty text.
    EXPECT_EQ(parameterTableExport(rows, 2), "R1 100\r\nC1 \r\n");
    EXPECT_EQ(parameterTableExport({}, 2), "");
}

TEST(ParameterTableExport, ReadsTheTableAsItStands)
{
    Circuit circuit;
    circuit.replay("R*0-C-1-1*");
    ParameterTable table;
    table.toFitting();
    table.rebuild(countKinds(circuit.expression()), 1);
    // Row 2 is the table's last row, so its result and error end the export.
    table.setCell(2, ParameterTable::kResultColumn, "101.5");
    table.setCell(2, ParameterTable::kErrorColumn, "0.25");
    std::string text = parameterTableExport(table);
    EXPECT_EQ(text.substr(0, 32), "   Param. Up. Low.  Res.  Err.\r\n");
    EXPECT_NE(text.find("\r\n   R1 "), std::string::npos) << text;
    // The last 15 characters are row 2's result and error and the line end.
    EXPECT_EQ(text.substr(text.size() - 15), "  101.5  0.25\r\n");
    std::vector<ResultCells> cells = resultCellsOf(table);
    ASSERT_EQ(cells.size(), 2u);
    // Skipping row 1's result and error and their two leading spaces leaves row 2's cells and the
    // statistic.
    EXPECT_EQ(resultsLine(cells, 0.5).substr(cells[0].result.size() + cells[0].error.size() + 2),
              " 101.5 0.25 0.5\r\n");
}

// The statistic follows the weighting mode of the last fit.
TEST(ResultsLine, TakesTheStatisticOfTheLastFitsWeighting)
{
    Circuit circuit;
    circuit.replay("R*0-C-1-1*");
    ParameterTable table;
    table.toFitting();
    table.rebuild(countKinds(circuit.expression()), 1);
    for (int r = 1; r <= 2; ++r) {
        table.setCell(r, ParameterTable::kResultColumn, "r" + std::to_string(r));
        table.setCell(r, ParameterTable::kErrorColumn, "e" + std::to_string(r));
    }
    FitRecord fit;
    // With made false, no statistic is appended.
    EXPECT_EQ(resultsLine(table, fit), " r1 e1 r2 e2\r\n");
    fit.made = true;
    fit.statistics = {1.5, 2.0, 3.0, 4.5, 0.0012};  // complex, imaginary, real, parametric, amplitude
    // Amplitude and Customized both take the fifth statistic, Unweighted the first and Parametric
    // the fourth.
    const std::pair<Weighting, const char*> kCases[] = {{Weighting::Unweighted, " 1.5"},
                                                        {Weighting::Amplitude, " 0.0012"},
                                                        {Weighting::Parametric, " 4.5"},
                                                        {Weighting::Customized, " 0.0012"}};
    for (const auto& [weighting, statistic] : kCases) {
        fit.weighting = weighting;
        EXPECT_EQ(resultsLine(table, fit), std::string(" r1 e1 r2 e2") + statistic + "\r\n");
    }
}

using ResultsFile = testsupport::TempFolder;

TEST_F(ResultsFile, StartsANewFileAndAddsToAnExistingOne)
{
    std::string log = path("results.txt");
    // The first append creates the file, and the second adds to its end.
    appendToFile(log, " 1 2\r\n");
    appendToFile(log, " 3 4\r\n");
    EXPECT_EQ(readTextFile(log), " 1 2\r\n 3 4\r\n");
    std::string kept = path("kept.txt");
    writeTextFile(kept, "first\r\n");
    // Appending keeps what writeTextFile put there.
    appendToFile(kept, " 5 6\r\n");
    EXPECT_EQ(readTextFile(kept), "first\r\n 5 6\r\n");
    // folderOf returns the folder that holds the file, here the fixture's own folder.
    EXPECT_EQ(folderOf(log), dir_.string());
}

TEST_F(ResultsFile, WriteFailuresNameTheFile)
{
    // The parent folder does not exist, so the write must throw.
    std::string bad = path("no_such_folder/out.txt");
    try {
        writeTextFile(bad, "x");
        FAIL() << "wrote into a missing folder";
    } catch (const Error& e) {
        // The message must contain the full path that failed.
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
    EXPECT_THROW(readTextFile(path("missing.txt")), Error);
    // A folder opens like a file on some systems but holds no text to read.
    EXPECT_THROW(readTextFile(dir_.string()), Error);
}

}  // namespace
}  // namespace quorv
