/*
 * Tests the project text format. writeProjectText and readProjectText convert ProjectData to and
 * from CRLF text, projectFromWorkspace and applyProject move it between a Workspace and
 * ProjectData, and isProjectText tells a project from other data files. In the round-trip tests,
 * workspaces built by small lambdas are saved and read back into a workspace that already holds
 * other data, then compared field by field; the rewritten text must match the first byte for byte.
 * Other tests pin the exact layout of a small project, how fragment bounds are stored and
 * recovered, the order flip of the simulated spectrum, how a short file reads, and which texts are
 * rejected with a line-numbered reason.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "files/data_reader.h"
#include "files/data_writer.h"
#include "files/project_file.h"
#include "files/project_workspace.h"
#include "support/constants.h"

namespace quorv {
namespace {

// Builds n points whose frequencies fall by half a decade from 1e4 Hz (1e4, about 3162, 1e3, ...)
// while both impedance parts rise linearly. scale multiplies both parts, so a spectrum with the
// same frequencies but different values can be made.
MeasuredSpectrum spectrumOf(size_t n, double scale = 1.0)
{
    MeasuredSpectrum s;
    for (size_t i = 0; i < n; ++i) {
        s.omega.push_back(angularFrequency(std::pow(10.0, 4.0 - 0.5 * static_cast<double>(i))));
        s.re.push_back(scale * (100.0 + 7.25 * static_cast<double>(i)));
        s.negIm.push_back(scale * (3.0 + 0.125 * static_cast<double>(i)));
    }
    return s;
}

// Values are offset from spectrumOf's (point 0 is 99.5 and 2.5), so a fitted row in the text can
// be told apart from a measured one.
FittedSpectrum fittedOf(size_t n)
{
    FittedSpectrum f;
    for (size_t i = 0; i < n; ++i) {
        f.re.push_back(99.5 + static_cast<double>(i));
        f.negIm.push_back(2.5 + static_cast<double>(i));
    }
    return f;
}

// The example project of two measured points, no fit, no simulation and no circuit.
TEST(ProjectFile, WritesTheItemsInOrder)
{
    ProjectData d;
    d.measured.omega = {angularFrequency(1000), angularFrequency(10)};
    d.measured.re = {100, 120};
    d.measured.negIm = {50, 30};
    // Each measured row is written as Re, -Im, then frequency in Hertz, in 14-decimal scientific
    // notation with a four-digit exponent: 100 becomes 1.00000000000000E+0002. The circuit-code
    // line stays empty, and the table is marked "empty".
    const std::string expected =
        "2\r\n"
        " 1.00000000000000E+0002  5.00000000000000E+0001  1.00000000000000E+0003\r\n"
        " 1.20000000000000E+0002  3.00000000000000E+0001  1.00000000000000E+0001\r\n"
        "0\r\n0\r\n*\r\nLevMarq\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
        "3\r\n100\r\n10000\r\n300\r\n0.001\r\n100000\r\n101\r\n1\r\nP1\r\n0\r\n2\r\n2\r\nempty\r\n";
    EXPECT_EQ(writeProjectText(d), expected);

    // The reader is fed the literal expected text, so it is checked on its own and not only
    // against the writer.
    ProjectReadResult r = readProjectText(expected);
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.data.measured.size(), 2u);
    // The tolerance covers the conversion of the stored 10 Hz back to angular frequency.
    EXPECT_NEAR(r.data.measured.omega[1], angularFrequency(10), 1e-13);
    EXPECT_EQ(r.data.measured.negIm[0], 50.0);
    // The empty line in the circuit-code position reads back as an empty code.
    EXPECT_EQ(r.data.circuitCode, "");
    EXPECT_EQ(r.data.settings.algorithm, "LevMarq");
    EXPECT_EQ(r.data.settings.negImFormula, "0");
    EXPECT_EQ(r.data.settings.weighting, 2);
    EXPECT_EQ(r.data.mode, 2);
    EXPECT_FALSE(r.data.table.has_value());
    EXPECT_FALSE(r.data.fragment.has_value());
}

// Measured values allow a relative error of 1e-13 for their pass through text; fabs keeps the
// bound positive for negative parts. Fitted values, circuit, mode, settings, table cells and fixed
// flags must be exactly equal.
void expectSameWorkspace(const Workspace& a, const Workspace& b)
{
    ASSERT_EQ(a.measured.size(), b.measured.size());
    for (size_t i = 0; i < a.measured.size(); ++i) {
        EXPECT_NEAR(a.measured.omega[i], b.measured.omega[i], 1e-14 * a.measured.omega[i]);
        EXPECT_NEAR(a.measured.re[i], b.measured.re[i], 1e-13 * std::fabs(a.measured.re[i]));
        EXPECT_NEAR(a.measured.negIm[i], b.measured.negIm[i], 1e-13 * std::fabs(a.measured.negIm[i]));
    }
    EXPECT_EQ(a.fitted.re, b.fitted.re);
    EXPECT_EQ(a.fitted.negIm, b.fitted.negIm);
    EXPECT_EQ(a.circuit.code(), b.circuit.code());
    EXPECT_EQ(a.circuit.expression(), b.circuit.expression());
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_TRUE(a.settings == b.settings);
    ASSERT_EQ(a.table.rowCount(), b.table.rowCount());
    ASSERT_EQ(a.table.columnCount(), b.table.columnCount());
    for (int r = 0; r < a.table.rowCount(); ++r) {
        for (int c = 0; c < a.table.columnCount(); ++c)
            EXPECT_EQ(a.table.cell(r, c), b.table.cell(r, c)) << "row " << r << " column " << c;
        EXPECT_EQ(a.table.fixed(r), b.table.fixed(r)) << "row " << r;
    }
}

// Workspaces saved and reopened: each comes back as it was.
struct RoundTripCase {
    const char* name;
    std::function<void(Workspace&)> build;
    // The word written after the table's mode number: "empty" when no table was built and "full"
    // when placeCircuit built one.
    const char* tableMarker;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Mode and table layout are set first, and rebuildCircuitModel runs last, after the code is
// replayed.
void placeCircuit(Workspace& ws, const std::string& code, WorkMode mode)
{
    ws.mode = mode;
    if (mode == WorkMode::Fitting) ws.table.toFitting();
    ws.circuit.replay(code);
    rebuildCircuitModel(ws);
}

const RoundTripCase kRoundTrips[] = {
    {"Empty", [](Workspace&) {}, "empty"},
    {"SingleElement", [](Workspace& ws) { ws.circuit.replay("R*"); }, "empty"},
    {"SimulationTable",
     [](Workspace& ws) {
         placeCircuit(ws, "R*0-C-1-1*", WorkMode::Simulation);
         ws.table.setCell(2, 1, "250.5");
         // Measured points are added so the round trip also covers the spectrum beside the table.
         ws.measured = spectrumOf(5);
     },
     "full"},
    {"FittingTableWithUserElement",
     [](Workspace& ws) {
         ws.settings.uCount = "3";
         ws.settings.reFormula = "P1+P2*w";
         placeCircuit(ws, "R*0-U-1-1*1-C-2-2*", WorkMode::Fitting);
         ws.table.setCell(2, 3, "42");
         ws.table.setCell(2, 4, "1.3");
         // Row 2 is marked fixed so the fixed flag's round trip is checked as well as the cells.
         ws.table.setFixed(2, true);
         ws.settings.weighting = 3;
         ws.measured = spectrumOf(8);
         // Eight fitted points for eight measured ones, so no fragment is implied.
         ws.fitted = fittedOf(8);
     },
     "full"},
    // The hidden simplex fields have no control: a reopened project keeps its own.
    {"HiddenSimplexFields",
     [](Workspace& ws) {
         ws.settings.plusPoints = "5";
         ws.settings.maxDivisions = "40";
         placeCircuit(ws, "R*0-C-1-1*", WorkMode::Fitting);
     },
     "full"},
};

class ProjectRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ProjectRoundTrip, ReopensTheSavedWorkspace)
{
    Workspace saved;
    GetParam().build(saved);
    // The marker must stand on a line of its own in the saved text.
    std::string text = writeProjectText(projectFromWorkspace(saved));
    EXPECT_NE(text.find(std::string("\r\n") + GetParam().tableMarker + "\r\n"), std::string::npos);

    ProjectReadResult r = readProjectText(text);
    ASSERT_TRUE(r.ok) << r.failure;
    Workspace reopened;
    reopened.measured = spectrumOf(3, 5.0);  // whatever was there before is replaced
    applyProject(reopened, r.data);
    expectSameWorkspace(saved, reopened);
    // Writing the reopened workspace must give the very same text, so a read neither loses nor
    // reorders anything.
    EXPECT_EQ(writeProjectText(projectFromWorkspace(reopened)), text);
}

INSTANTIATE_TEST_SUITE_P(Workspaces, ProjectRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectFile, TablesOfBothLayoutsStoreTheirCellsAndFlags)
{
    Workspace sim;
    placeCircuit(sim, "R*0-C-1-1*", WorkMode::Simulation);
    // After "full" comes the column count: 2 in the simulation layout, against 6 for fitting
    // below. The number before "full" also differs, 2 here and 1 there.
    EXPECT_NE(writeProjectText(projectFromWorkspace(sim)).find("\r\n2\r\nfull\r\n2\r\n0.00002\r\n0\r\n1000\r\n0\r\n"),
              std::string::npos);

    Workspace fit;
    placeCircuit(fit, "R*0-C-1-1*", WorkMode::Fitting);
    fit.table.setFixed(2, true);
    std::string text = writeProjectText(projectFromWorkspace(fit));
    size_t at = text.find("\r\n1\r\nfull\r\n6\r\n");
    ASSERT_NE(at, std::string::npos);
    // Row 1 (C1): five cells and the flag 0; row 2 (R1): five cells and the flag 1.
    EXPECT_EQ(std::count(text.begin() + static_cast<long>(at), text.end(), '\n'), 4 + 2 * 6);
    // The file ends with row 2's fixed flag, set to true above.
    EXPECT_EQ(text.substr(text.size() - 3), "1\r\n");
}

// Saved while fragmentary analysis was active, after a fit on the fragment.
Workspace fragmentWorkspace(size_t fitted)
{
    Workspace ws;
    // setAside holds the whole ten-point spectrum, while measured holds only the fragment in view.
    ws.setAside = spectrumOf(10);
    ws.fragmentMode = true;
    // The bounds are 1-based: points 3 to 7 are setAside indexes 2 to 6, the five that the loop
    // copies into measured.
    ws.fragmentLow = 3;
    ws.fragmentHigh = 7;
    for (size_t i = 2; i < 7; ++i) {
        ws.measured.omega.push_back(ws.setAside.omega[i]);
        ws.measured.re.push_back(ws.setAside.re[i]);
        ws.measured.negIm.push_back(ws.setAside.negIm[i]);
    }
    ws.fitted = fittedOf(fitted);
    return ws;
}

TEST(ProjectFile, FragmentBoundsComeBackWithAFragmentFit)
{
    ProjectData d = projectFromWorkspace(fragmentWorkspace(5));
    std::string text = writeProjectText(d);
    // The text starts with the set-aside count, 10, not with the five points in view.
    EXPECT_EQ(text.find("10\r\n"), 0u);
    // The fitted count, 5, is followed by the bounds 3 and 7.
    EXPECT_NE(text.find("\r\n5\r\n3\r\n7\r\n"), std::string::npos);
    // The fitted points carry the fragment's frequencies.
    EXPECT_NE(text.find(" 9.95000000000000E+0001  2.50000000000000E+0000  1.00000000000000E+0003\r\n"),
              std::string::npos);

    ProjectReadResult r = readProjectText(text);
    ASSERT_TRUE(r.ok) << r.failure;
    ASSERT_TRUE(r.data.fragment.has_value());
    EXPECT_EQ(r.data.fragment->start, 3);
    EXPECT_EQ(r.data.fragment->end, 7);
    // The measured spectrum comes back whole, as it was set aside.
    EXPECT_EQ(r.data.measured.size(), 10u);
    EXPECT_EQ(r.data.fitted.size(), 5u);
}

// Saved states where the fitted count says nothing about a fragment: each reads back.
struct FragmentCase {
    const char* name;
    std::function<Workspace()> build;
    size_t measured;
    size_t fitted;
};

void PrintTo(const FragmentCase& c, std::ostream* os) { *os << c.name; }

const FragmentCase kFragmentCases[] = {
    {"FragmentWithoutFit", [] { return fragmentWorkspace(0); }, 10, 0},
    {"FragmentAsLongAsTheSpectrum",
     [] {
         Workspace ws = fragmentWorkspace(10);
         // Bounds 1 to 10 span the whole spectrum, so measured is set equal to setAside.
         ws.fragmentLow = 1;
         ws.fragmentHigh = 10;
         ws.measured = ws.setAside;
         return ws;
     },
     10, 10},
    {"PointDeletedAfterAFit",
     [] {
         Workspace ws;
         ws.measured = spectrumOf(9);
         // One fitted point more than measured, as after a point was deleted following a fit.
         ws.fitted = fittedOf(10);
         return ws;
     },
     9, 10},
};

class ProjectFragments : public testing::TestWithParam<FragmentCase> {};

TEST_P(ProjectFragments, ReadBackWithoutAFragment)
{
    const FragmentCase& c = GetParam();
    std::string text = writeProjectText(projectFromWorkspace(c.build()));
    ProjectReadResult r = readProjectText(text);
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.data.measured.size(), c.measured);
    EXPECT_EQ(r.data.fitted.size(), c.fitted);
    // In none of these cases does the fitted count pick out a fragment, so the reader reports
    // none.
    EXPECT_FALSE(r.data.fragment.has_value());
    EXPECT_EQ(r.data.settings.algorithm, "LevMarq");
    // The leading 200 characters, starting with the measured count and its points, must be
    // rewritten unchanged.
    EXPECT_EQ(writeProjectText(r.data).substr(0, 200), text.substr(0, 200));
}

INSTANTIATE_TEST_SUITE_P(States, ProjectFragments, testing::ValuesIn(kFragmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectFile, SimulatedSpectrumComesBackReversed)
{
    ProjectData d;
    // Stored in rising frequency. Each read returns the reverse order, so a second round trip
    // restores the original.
    d.simulated.freq = {0.001, 1, 1000};
    d.simulated.re = {1, 2, 3};
    d.simulated.negIm = {4, 5, 6};
    ProjectReadResult once = readProjectText(writeProjectText(d));
    ASSERT_TRUE(once.ok) << once.failure;
    EXPECT_EQ(once.data.simulated.freq, (std::vector<double>{1000, 1, 0.001}));
    EXPECT_EQ(once.data.simulated.re, (std::vector<double>{3, 2, 1}));
    ProjectReadResult twice = readProjectText(writeProjectText(once.data));
    ASSERT_TRUE(twice.ok) << twice.failure;
    EXPECT_EQ(twice.data.simulated.freq, d.simulated.freq);
}

TEST(ProjectFile, TextItemsStayOnTheirLines)
{
    ProjectData d;
    // A CR LF inside a text item is replaced on writing, here by two spaces, so the item keeps one
    // line and later items keep their places; plusPoints still reads its default of 3.
    d.statisticsLines[0] = "two\r\nlines";
    ProjectReadResult r = readProjectText(writeProjectText(d));
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.data.statisticsLines[0], "two  lines");
    EXPECT_EQ(r.data.settings.plusPoints, "3");
}

TEST(ProjectFile, AFileThatEndsEarlyReadsZerosAndEmptyTexts)
{
    // LF-only line ends, and the file stops after the algorithm name; every later item reads as
    // empty text or zero.
    ProjectReadResult r = readProjectText("1\n1 2 3\n0\n0\nR*0-C-1-1*\nNewton\n");
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.data.circuitCode, "R*0-C-1-1*");
    EXPECT_EQ(r.data.settings.algorithm, "Newton");
    EXPECT_EQ(r.data.settings.plusPoints, "");
    EXPECT_EQ(r.data.settings.weighting, 0);  // selects nothing
    EXPECT_EQ(r.data.mode, 0);
    EXPECT_FALSE(r.data.table.has_value());
}

// Files that are "Invalid data file". Those whose first items, up to the circuit
// code, read as a project's are recognised as (broken) projects.
struct BadProjectCase {
    const char* name;
    std::string text;
    bool recognised;
};

void PrintTo(const BadProjectCase& c, std::ostream* os) { *os << c.name; }

// The lines from the algorithm name through the settings that precede the user-parameter count, as
// a written project has them.
const std::string kTail = "LevMarq\n\n\n\n\n\n\n\n3\n100\n10000\n300\n0.001\n100000\n101\n";

// Only ColumnCountFour and HugeUserParameterCount are recognised: their lines up to the circuit
// code are valid. A plain-words circuit line is not recognised, even with a full tail.
const BadProjectCase kBadProjects[] = {
    {"EmptyFile", "", false},
    {"EmptyCircuitLine", "0\n0\n0\n\n", false},
    {"CountNotAnInteger", "1.5\n", false},
    {"NegativeCount", "0\n-2\n", false},
    {"CountBeyondTheFile", "0\n0\n999999999\n", false},
    {"PointNotANumber", "1\n1 2 x\n", false},
    {"MalformedCircuitCode", "0\n0\n0\nR*0-C*\n", false},
    {"CircuitLineOfPlainWords", "0\n0\n0\nsome plain words\n" + kTail + "1\nP1\n0\n2\n2\nempty\n", false},
    {"WordsThatStartWithALetter", "0\n0\n0\nResistor and capacitor\n", false},
    {"TextAfterTheLastRecord", "0\n0\n0\nR*0-C-1-1*and more\n", false},
    {"CircuitCodeWithoutAKnownFirstLetter", "0\n0\n0\nX*\n", false},
    {"ColumnCountFour", "0\n0\n0\nR*0-C-1-1*\n" + kTail + "1\nP1\n0\n2\n2\nfull\n4\n", true},
    {"HugeUserParameterCount", "0\n0\n0\nR*0-U-1-1*\n" + kTail + "2000000000\nP1\n0\n2\n2\nempty\n", true},
    {"SpectrumFile", "2\n1 2 3\n4 5 6\n", false},
    {"SpectrumFileWithBlankLines", "2\r\n1 2 3\r\n4 5 6\r\n\r\n\r\n", false},
    {"SpectrumFileWithANote", "2\n1 2 3\n4 5 6\nmeasured on Monday\n", false},
    {"HeadedColumns", "f Z' Z''\n1000 100 -50\n", false},
};

class RejectsProject : public testing::TestWithParam<BadProjectCase> {};

TEST_P(RejectsProject, WithAReason)
{
    ProjectReadResult r = readProjectText(GetParam().text);
    EXPECT_FALSE(r.ok);
    // Each rejection must say which line reading stopped at.
    EXPECT_NE(r.failure.find("line "), std::string::npos) << r.failure;
    EXPECT_EQ(isProjectText(GetParam().text), GetParam().recognised);
}

TEST(ProjectFile, WrittenProjectsAreRecognised)
{
    ProjectData d;
    // Even a default project with no points and no circuit is recognised.
    EXPECT_TRUE(isProjectText(writeProjectText(d)));
    d.measured = spectrumOf(5);
    d.fitted = fittedOf(3);
    d.fittedOmega = d.measured.omega;
    // Fragment bounds 2 to 4 lie within the five measured points.
    d.fragment = FragmentBounds{2, 4};
    d.circuitCode = "R*0-C-1-1*";
    EXPECT_TRUE(isProjectText(writeProjectText(d)));
    // Its first items alone are a spectrum file, which is no project.
    EXPECT_FALSE(isProjectText(measuredSpectrumText(d.measured)));
}

INSTANTIATE_TEST_SUITE_P(Files, RejectsProject, testing::ValuesIn(kBadProjects),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorv
