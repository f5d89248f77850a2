/*
 * Exercises the data reader on whole texts. One table lists files that load and checks them point
 * by point, along with the note a short file gets. A second table lists files that are rejected
 * with a line-numbered reason and no points. Separate tests cover the exact first-line match that
 * picks a layout, the narrower reader for command-line files, the .dfr import that ignores its
 * first line, and the workspace reset when a new spectrum replaces the old one. Frequencies are
 * written in hertz and compared with angularFrequency of that value.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "files/data_reader.h"
#include "files/workspace_load.h"
#include "support/constants.h"

namespace quorv {
namespace {

// One expected point as the spectrum stores it: hertz, Z' and -Z''. Layouts that hold Z'' with its
// natural sign therefore appear here negated, so -50 in the file becomes 50.
struct Point {
    double hertz;
    double re;
    double negIm;
};

// The size check is an ASSERT, so a wrong count stops the test before the loop could index past
// the spectrum. EXPECT_DOUBLE_EQ then allows each value four ulps, and every mismatch names its
// point.
void expectSpectrum(const MeasuredSpectrum& s, const std::vector<Point>& expected)
{
    ASSERT_EQ(s.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(s.omega[i], angularFrequency(expected[i].hertz)) << "point " << i;
        EXPECT_DOUBLE_EQ(s.re[i], expected[i].re) << "point " << i;
        EXPECT_DOUBLE_EQ(s.negIm[i], expected[i].negIm) << "point " << i;
    }
}

// Files that load: the worked examples of each layout and the reading rules they share.
struct LoadCase {
    const char* name;
    const char* text;
    DataLayout layout;
    std::vector<Point> points;
    size_t announced = 0;  // the file's count when it holds fewer points (0: as many as it holds)
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ReadsDataFile : public testing::TestWithParam<LoadCase> {};

// A short file loads the points it holds and carries shortFileNote(held, announced). For EXPLAIN,
// the announced count is the last row index plus one, so indices 0 and 2 announce 3 while 2 rows
// are held. A complete file must leave the note empty.
TEST_P(ReadsDataFile, IntoPointsInFileOrder)
{
    const LoadCase& c = GetParam();
    DataReadResult r = readDataText(c.text);
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.layout, c.layout);
    expectSpectrum(r.spectrum, c.points);
    EXPECT_EQ(r.note, c.announced == 0 ? "" : shortFileNote(c.points.size(), c.announced));
}

const LoadCase kLoadCases[] = {
    {"SpectrumFile",
     "2\r\n 1.00000000000000E+0002  5.00000000000000E+0001  1.00000000000000E+0003\r\n"
     "120.5 30.25 10\r\n",
     DataLayout::SpectrumFile,
     {{1000, 100, 50}, {10, 120.5, 30.25}}},
    {"SpectrumFileCountBetweenBlanks",
     "  2 \t\n1 -2 3 rest ignored\n4 5 6\n",
     DataLayout::SpectrumFile,
     {{3, 1, -2}, {6, 4, 5}}},
    {"SpectrumFileEmpty", "0\n", DataLayout::SpectrumFile, {}},
    {"SpectrumFileBlankLinesBetweenRows", "2\n\n1 2 3\n \t\n4 5 6\n", DataLayout::SpectrumFile, {{3, 1, 2}, {6, 4, 5}}},
    {"SpectrumFileExponentAndLongLine",
     "1\n1.5e+3 -2.5E-04 1e3 7 8 9 10\n",
     DataLayout::SpectrumFile,
     {{1000, 1500, -2.5e-4}}},
    {"Version8", "VERSION8.0\n1\nheader\n1000\n100\n50\na\nb\nc\nd\ne\nf\n", DataLayout::Version8, {{1000, 100, 50}}},
    {"Version8ValuesWithText",
     "VERSION8.0\n 2 points\n 1\n 10 Hz\n 1\n 2\n\n\n\n\n\n\n20\n3\n4\n",
     DataLayout::Version8,
     {{10, 1, 2}, {20, 3, 4}}},
    {"HeadedColumns",
     "freq   Zre   Zim\n1000   100   -50\n10     120.5 -30.25\n",
     DataLayout::HeadedColumns,
     {{1000, 100, 50}, {10, 120.5, 30.25}}},
    {"HeadedColumnsBlankLines",
     "f Z' Z''\n\n1 2 -3\n \t \n\n4 5 6\n\n\n",
     DataLayout::HeadedColumns,
     {{1, 2, 3}, {4, 5, -6}}},
    {"Zplot2",
     "ZPLOT2 ASCII\nany comment line\nData Points:  2\nEnd Comments\n"
     "1000 0 0 0 100 -50 0 0 0\n10 0 0 0 120.5 -30.25 0 0 0\n",
     DataLayout::Zplot2Ascii,
     {{1000, 100, 50}, {10, 120.5, 30.25}}},
    {"Zplot2IndentedMarkers",
     "ZPLOT2 ASCII\r\n  Data Points:                1\r\n  End Comments\r\n"
     "5\t0\t0\t0\t7\t8\t0\t0\t0\r\n",
     DataLayout::Zplot2Ascii,
     {{5, 7, -8}}},
    {"Explain",
     "EXPLAIN\nZCURVE\tTABLE\nfirst skipped line\nsecond skipped line\n"
     "\t0\t0\t1000\t100\t-50\t0\t0\t0\t0\t0\t0\n\t1\t0\t10\t120.5\t-30.25\t0\t0\t0\t0\t0\t0\n",
     DataLayout::Explain,
     {{1000, 100, 50}, {10, 120.5, 30.25}}},
    {"ExplainCrLfAfterAnotherTable",
     "EXPLAIN\r\nOCVCURVE\tTABLE\t1\r\n\tPt\r\n\t#\r\n\t0\t1\t2\r\nZCURVE\tTABLE\r\n\tPt\r\n\t#\r\n"
     "\t0\t0\t1000\t100\t-50\t0\t0\t0\t0\t0\t0\r\n",
     DataLayout::Explain,
     {{1000, 100, 50}}},
    {"ExplainTableFollowedByAnother",
     "EXPLAIN\nZCURVE\tTABLE\nh1\nh2\n\t0\t0\t1000\t100\t-50\t0\t0\t0\t0\t0\t0\n"
     "EXPERIMENTABORTED\tTOGGLE\nFRACURVE\tTABLE\t3\n\t0\t1\n\t1\t1\n\t2\t1\n",
     DataLayout::Explain,
     {{1000, 100, 50}}},
    // Files that end before the points they announce load the points they hold
    // and say so; nothing is made up for the rest (no points with f = 0).
    {"SpectrumFileEndsEarly", "3\n1 2 3\n4 5 6\n", DataLayout::SpectrumFile, {{3, 1, 2}, {6, 4, 5}}, 3},
    {"SpectrumFileEndsInBlankLines", "3\n1 2 3\n\n \n", DataLayout::SpectrumFile, {{3, 1, 2}}, 3},
    {"SpectrumFileWithoutRows", "2\n", DataLayout::SpectrumFile, {}, 2},
    {"Version8EndsEarly",
     "VERSION8.0\n3\nx\n1000\n100\n50\na\nb\nc\nd\ne\nf\n",
     DataLayout::Version8,
     {{1000, 100, 50}},
     3},
    {"Version8EndsInIgnoredLines", "VERSION8.0\n2\nx\n1000\n100\n50\na\n", DataLayout::Version8, {{1000, 100, 50}}, 2},
    {"Zplot2EndsEarly",
     "ZPLOT2 ASCII\nData Points: 3\nEnd Comments\n1000 0 0 0 100 -50 0 0 0\n",
     DataLayout::Zplot2Ascii,
     {{1000, 100, 50}},
     3},
    {"ExplainTableShorterThanItsLastIndex",
     "EXPLAIN\nZCURVE\tTABLE\nh1\nh2\n\t0\t0\t1000\t100\t-50\t0\t0\t0\t0\t0\t0\n"
     "\t2\t0\t10\t120.5\t-30.25\t0\t0\t0\t0\t0\t0\n",
     DataLayout::Explain,
     {{1000, 100, 50}, {10, 120.5, 30.25}},
     3},
    {"ExplainShortTableFollowedByAnother",
     "EXPLAIN\nZCURVE\tTABLE\nh1\nh2\n\t1\t0\t1000\t100\t-50\t0\t0\t0\t0\t0\t0\n"
     "EXPERIMENTABORTED\tTOGGLE\nFRACURVE\tTABLE\t3\n\t0\t1\n",
     DataLayout::Explain,
     {{1000, 100, 50}},
     2},
};
// googletest names each case Layouts/ReadsDataFile.IntoPointsInFileOrder/<name>, so every name
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, ReadsDataFile, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that are "Invalid data file", in the layout their first line selects.
struct InvalidCase {
    const char* name;
    const char* text;
    DataLayout layout;
    int line = 0;  // the failing line where the case is about it (0: any)
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class RejectsDataFile : public testing::TestWithParam<InvalidCase> {};

// Every reason names a line somewhere. When a case gives a line, the reason must start with "line
// N: ", since rfind at position 0 is a starts-with test. A failed read still reports the layout
// its first line chose.
TEST_P(RejectsDataFile, WithAReasonAndNoPoints)
{
    const InvalidCase& c = GetParam();
    DataReadResult r = readDataText(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.layout, c.layout);
    EXPECT_NE(r.failure.find("line "), std::string::npos) << r.failure;
    if (c.line != 0) {
        EXPECT_EQ(r.failure.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << r.failure;
    }
    EXPECT_TRUE(r.spectrum.empty());
    EXPECT_EQ(r.note, "");
}

// Any first line that is not a layout marker is read as a spectrum-file count. So an empty file,
// an empty first line, "2 points", a leading tab and a first line "Freq Zre Zim" all fail there.
// Counts must be whole, non-negative and fit 32 bits, and a count of 2000000000 in a one-row text
// fails instead of loading as a short file. A frequency of 1e308 Hz fails because omega = 2π·1e308
// ≈ 6.3e308 exceeds the largest double.
const InvalidCase kInvalidCases[] = {
    {"EmptyFile", "", DataLayout::SpectrumFile},
    {"EmptyFirstLine", "\n1\n1 2 3\n", DataLayout::SpectrumFile},
    {"DecimalComma", "1\n1,5 2 3\n", DataLayout::SpectrumFile},
    {"CountWithText", "2 points\n1 2 3\n4 5 6\n", DataLayout::SpectrumFile},
    {"TabBeforeCount", "\t1\n1 2 3\n", DataLayout::SpectrumFile},
    {"NegativeCount", "-1\n", DataLayout::SpectrumFile},
    {"CountBeyond32Bits", "999999999999\n", DataLayout::SpectrumFile},
    {"CountBeyondFileSize", "2000000000\n1 2 3\n", DataLayout::SpectrumFile},
    {"FrequencyOverflowsOmega", "1\n1 2 1e308\n", DataLayout::SpectrumFile},
    {"CapitalFHeader", "Freq Zre Zim\n1 2 3\n", DataLayout::SpectrumFile},
    {"Version8WithoutCount", "VERSION8.0\n", DataLayout::Version8},
    {"Version8FractionalCount", "VERSION8.0\n2.5\nx\n", DataLayout::Version8},
    {"Version8HugeCount", "VERSION8.0\n999999999999\nx\n", DataLayout::Version8},
    {"Version8TextValue", "VERSION8.0\n1\nx\nten\n", DataLayout::Version8},
    {"HeadedColumnsText", "f Z' Z''\n1 2 x\n", DataLayout::HeadedColumns},
    {"Zplot2WithoutEndComments", "ZPLOT2 ASCII\nData Points: 1\n1 0 0 0 1 1 0 0 0\n", DataLayout::Zplot2Ascii},
    {"Zplot2EndCommentsBeforeCount", "ZPLOT2 ASCII\nEnd Comments\n1 0 0 0 1 1 0 0 0\n", DataLayout::Zplot2Ascii},
    {"Zplot2TabBeforeCount", "ZPLOT2 ASCII\nData Points:\t1\nEnd Comments\n1 0 0 0 1 1 0 0 0\n",
     DataLayout::Zplot2Ascii},
    {"Zplot2HugeCount", "ZPLOT2 ASCII\nData Points: 999999999\nEnd Comments\n", DataLayout::Zplot2Ascii},
    {"Zplot2TextInIgnoredColumn", "ZPLOT2 ASCII\nData Points: 1\nEnd Comments\n1 0 n 0 1 1 0 0 0\n",
     DataLayout::Zplot2Ascii},
    {"ExplainWithoutZcurve", "EXPLAIN\n\t0\t0\t1000\t100\t-50\t0\t0\t0\t0\t0\t0\n", DataLayout::Explain},
    {"ExplainEmptyTable", "EXPLAIN\nZCURVE\tTABLE\nh1\nh2\n", DataLayout::Explain},
    {"ExplainHugeIndex", "EXPLAIN\nZCURVE\nh1\nh2\n\t2147483647\t0\t1\t1\t1\n", DataLayout::Explain},
    {"ExplainIndexNotACount", "EXPLAIN\nZCURVE\nh1\nh2\n\t0.5\t0\t1\t1\t1\n", DataLayout::Explain},
    // A row with too few values fails at its own line instead of borrowing the
    // missing values from the next one.
    {"SpectrumFileRowOverTwoLines", "2\n1 2\n3\n4 5 6\n", DataLayout::SpectrumFile, 2},
    {"SpectrumFileShortLastRow", "2\n1 2 3\n4 5\n", DataLayout::SpectrumFile, 3},
    {"Version8EmptyValueLine", "VERSION8.0\n1\nx\n1000\n\n50\n", DataLayout::Version8, 5},
    {"Version8EndsInsideAPoint", "VERSION8.0\n2\nx\n1\n2\n3\n\n\n\n\n\n\n4\n5\n", DataLayout::Version8, 15},
    {"HeadedColumnsShortRow", "f Z' Z''\n1 2\n3 4 5\n", DataLayout::HeadedColumns, 2},
    {"Zplot2ShortRow", "ZPLOT2 ASCII\nData Points: 2\nEnd Comments\n1 0 0 0 1 -1 0 0\n2 0 0 0 1 -1 0 0 0\n",
     DataLayout::Zplot2Ascii, 4},
    {"ExplainShortRow", "EXPLAIN\nZCURVE\nh1\nh2\n\t0\t0\t1000\t100\t-50\t0\t0\t0\t0\t0\n", DataLayout::Explain, 5},
};
INSTANTIATE_TEST_SUITE_P(Layouts, RejectsDataFile, testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The VERSION8.0, EXPLAIN and ZPLOT2 ASCII markers must equal the whole first line, case included.
// A trailing blank or tab, lower-case "explain", or a blank before "f" falls back to the spectrum
// file. The loop checks that layoutEntry returns, for each entry of dataLayouts(), an entry of the
// same name.
TEST(DataLayoutTable, FirstLineIsComparedExactly)
{
    EXPECT_EQ(layoutForFirstLine("VERSION8.0").layout, DataLayout::Version8);
    EXPECT_EQ(layoutForFirstLine("VERSION8.0 ").layout, DataLayout::SpectrumFile);
    EXPECT_EQ(layoutForFirstLine("explain").layout, DataLayout::SpectrumFile);
    EXPECT_EQ(layoutForFirstLine("f").layout, DataLayout::HeadedColumns);
    EXPECT_EQ(layoutForFirstLine(" f").layout, DataLayout::SpectrumFile);
    EXPECT_EQ(layoutForFirstLine("ZPLOT2 ASCII").layout, DataLayout::Zplot2Ascii);
    EXPECT_EQ(layoutForFirstLine("ZPLOT2 ASCII\t").layout, DataLayout::SpectrumFile);
    for (const DataLayoutEntry& entry : dataLayouts()) EXPECT_EQ(layoutEntry(entry.layout).name, entry.name);
}

// Command-line files are read only as VERSION8.0 or as a spectrum file. A headed table or a ZPLOT2
// text fails and reports the spectrum-file layout it fell back to. "100 50 1000" reads as Z' =
// 100, -Z'' = 50, f = 1000.
TEST(CommandLineDataFile, KnowsOnlyVersion8AndTheSpectrumFile)
{
    DataReadResult v8 = readCommandLineDataText("VERSION8.0\n1\nx\n1000\n100\n50\n");
    ASSERT_TRUE(v8.ok) << v8.failure;
    EXPECT_EQ(v8.layout, DataLayout::Version8);
    expectSpectrum(v8.spectrum, {{1000, 100, 50}});

    DataReadResult plain = readCommandLineDataText("1\n100 50 1000\n");
    ASSERT_TRUE(plain.ok) << plain.failure;
    expectSpectrum(plain.spectrum, {{1000, 100, 50}});

    for (const char* other :
         {"freq Zre Zim\n1000 100 -50\n", "ZPLOT2 ASCII\nData Points: 1\nEnd Comments\n1 0 0 0 1 1 0 0 0\n"}) {
        DataReadResult r = readCommandLineDataText(other);
        EXPECT_FALSE(r.ok) << other;
        EXPECT_EQ(r.layout, DataLayout::SpectrumFile);
    }
}

// Whatever the first line holds, even nothing, the rest is read as a VERSION8.0 body. Here that
// body is count 2, one header line, then f, Z', -Z'' with six ignored lines between the points, so
// the values 1 to 6 give two points. A text with nothing after its first line fails.
TEST(DfrImport, IgnoresTheFirstLineAndReadsTheVersion8Body)
{
    for (const char* first : {"VERSION8.0", "anything at all", ""}) {
        DataReadResult r = readDfrText(std::string(first) + "\n2\nx\n1\n2\n3\n\n\n\n\n\n\n4\n5\n6\n");
        ASSERT_TRUE(r.ok) << r.failure;
        expectSpectrum(r.spectrum, {{1, 2, 3}, {4, 5, 6}});
    }
    EXPECT_FALSE(readDfrText("VERSION8.0\n").ok);
}

// The old state is given sizes that match nothing in the new one-point spectrum: 10 set aside, 4
// measured and fitted, 10 weights. Loading must clear all of them and leave fragment mode. Of the
// two fragment bounds, only fragmentLow is checked.
TEST(SpectrumLoad, ReplacesTheWholeSpectrumAndDropsWhatBelongedToTheOld)
{
    Workspace ws;
    ws.setAside.resize(10);
    ws.measured.resize(4);
    ws.fragmentMode = true;
    ws.fragmentLow = 3;
    ws.fragmentHigh = 6;
    ws.fitted.resize(4);
    ws.weights.assign(10, 2.0);
    DataReadResult r = readDataText("1\n100 50 1000\n");
    ASSERT_TRUE(r.ok) << r.failure;
    replaceMeasuredSpectrum(ws, r.spectrum);
    expectSpectrum(ws.measured, {{1000, 100, 50}});
    EXPECT_FALSE(ws.fragmentMode);
    EXPECT_TRUE(ws.setAside.empty());
    EXPECT_EQ(ws.fragmentLow, 0);
    EXPECT_TRUE(ws.fitted.empty());
    EXPECT_TRUE(ws.weights.empty());
}

}  // namespace
}  // namespace quorv
