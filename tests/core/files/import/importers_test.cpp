/*
 * Checks the importers three ways. Fixture files that hold the same four points in different
 * formats, units and sign conventions go through importSpectrumFile. Short texts, each showing one
 * rule, go through importSpectrum. Texts that no importer accepts must raise an Error. Each import
 * reports its format name, the spectrum as f, Z' and -Z'', notes on how columns, units and signs
 * were chosen, and column names, roles and first rows for a preview. Notes are matched by
 * substring, so only the quoted fragments are fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/import/importers.h"
#include "files/text_file.h"
#include "support/constants.h"
#include "support/error.h"

namespace quorv {
namespace {

// As the spectrum stores a point: hertz, Z' and -Z''.
struct Point {
    double hertz;
    double re;
    double negIm;
};

// R0 = 10 Ohm in series with R1 = 100 Ohm parallel to C = 10 uF, to six digits:
// Z = R0 + R1 / (1 + j 2 pi f R1 C). Every fixture in tests/fixtures/import holds
// these four points, each in its own format, units and sign convention.
const std::vector<Point> kDummyCell = {
    {1000, 12.4705, 15.5223}, {100, 81.6957, 45.0477}, {10, 109.607, 6.25848}, {1, 109.996, 0.628294}};

// Frequencies must match angularFrequency of the hertz value to four ulps. Z' and -Z'' must match
// within `relative` of the expected magnitude: 1e-5 for fixtures written to six digits, 1e-15 for
// the texts.
void expectPoints(const MeasuredSpectrum& s, const std::vector<Point>& expected, double relative)
{
    ASSERT_EQ(s.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(s.omega[i], angularFrequency(expected[i].hertz)) << "point " << i;
        EXPECT_NEAR(s.re[i], expected[i].re, relative * std::abs(expected[i].re)) << "point " << i;
        EXPECT_NEAR(s.negIm[i], expected[i].negIm, relative * std::abs(expected[i].negIm)) << "point " << i;
    }
}

// When text is empty this is true as soon as the import left any note, since find of an empty
// string returns 0.
bool hasNote(const ImportedSpectrum& r, const std::string& text)
{
    for (const std::string& note : r.notes)
        if (note.find(text) != std::string::npos) return true;
    return false;
}

// Joins all notes, one per line, for the failure message when an expected note is missing.
std::string notesOf(const ImportedSpectrum& r)
{
    std::string all;
    for (const std::string& note : r.notes) all += note + "\n";
    return all;
}

// file is relative to tests/fixtures/import under QUORV_SOURCE_DIR. format must equal the reported
// name exactly.
struct FixtureCase {
    const char* name;
    const char* file;
    const char* format;
    std::vector<std::string> notes;  // each must be part of a note
};

class ImportsFixture : public testing::TestWithParam<FixtureCase> {};

// At 1000 Hz, ωR1C = 2π·1000·100·1e-5 = 6.2832, so Z' = 10 + 100/40.478 = 12.4705 and -Z'' =
// 628.32/40.478 = 15.5223, the first expected point. Each import must also give a preview: at
// least one first row, as wide as the column names, with one role per name.
TEST_P(ImportsFixture, ToTheDummyCellSpectrum)
{
    const FixtureCase& c = GetParam();
    ImportedSpectrum r = importSpectrumFile(std::string(QUORV_SOURCE_DIR) + "/tests/fixtures/import/" + c.file);
    EXPECT_EQ(r.format, c.format);
    // Six written digits; |Z| and phase in six digits give Z' and Z'' within 1e-5.
    expectPoints(r.spectrum, kDummyCell, 1e-5);
    for (const std::string& note : c.notes) EXPECT_TRUE(hasNote(r, note)) << note << " not in\n" << notesOf(r);
    ASSERT_FALSE(r.firstRows.empty());
    EXPECT_EQ(r.firstRows[0].size(), r.columnNames.size());
    EXPECT_EQ(r.columnRoles.size(), r.columnNames.size());
}

const FixtureCase kFixtureCases[] = {
    {"GamryAborted",
     "gamry_aborted.DTA",
     "Gamry .DTA",
     {"table \"ZCURVE\" read (line 11)", "other tables left aside: OCVCURVE, FRACURVE",
      "the experiment was aborted (EXPERIMENTABORTED): the 4 points", "\"Zimag\" holds Z'' with its natural sign",
      "4 rows read, lines 14 to 17"}},
    {"GamryDecimalCommaDriftCorrected",
     "gamry_decimal_comma.DTA",
     "Gamry .DTA",
     {"decimal commas read", "drift-corrected \"ZrealDrCor\" read instead of \"Zreal\"",
      "drift-corrected \"ZimagDrCor\" read instead of \"Zimag\""}},
    {"EcLabHeaderBlock",
     "ec_lab_header.mpt",
     "EC-Lab .mpt",
     {"5 header lines skipped", "decimal commas read", "\"-Im(Z)/Ohm\" holds -Z''"}},
    {"ZplotNamedColumns", "zplot_sweep.z", "ZPlot .z", {"Z' = \"Z'(a)\", Z'' = \"Z''(b)\""}},
    {"SemicolonKiloUnits",
     "semicolon_kohm.csv",
     "delimited text",
     {"values separated by semicolon, decimal comma", "\"Frequency (kHz)\": kHz converted to Hz",
      "\"Z' (kOhm)\": kOhm converted to Ohm", "\"-Z'' (kOhm)\" holds -Z''"}},
    {"HeaderlessSignFromData",
     "headerless_negated.txt",
     "delimited text",
     {"no header: the three columns are read as f, Z' and Z''", "0 of 4 values are negative, so it is read as -Z''"}},
    {"ModulusPhaseMilliUnits",
     "modulus_phase.tsv",
     "delimited text",
     {"1 comment line (\"#\") skipped", "mHz converted to Hz", "mOhm converted to Ohm", "phase in radians",
      "Z' and Z'' computed from |Z| and the phase"}},
};
INSTANTIATE_TEST_SUITE_P(Fixtures, ImportsFixture, testing::ValuesIn(kFixtureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Small texts for the rules the fixtures leave out.
struct TextCase {
    const char* name;
    const char* text;
    const char* format;
    std::vector<Point> points;
    const char* note;  // part of one note, "" for none to check
};

class ImportsText : public testing::TestWithParam<TextCase> {};

// importSpectrum picks the importer itself, and format tells which one accepted the text. Points
// must match to 1e-15, so every unit factor and sign must be applied exactly.
TEST_P(ImportsText, IntoPointsInFileOrder)
{
    const TextCase& c = GetParam();
    ImportedSpectrum r = importSpectrum(c.text);
    EXPECT_EQ(r.format, c.format);
    expectPoints(r.spectrum, c.points, 1e-15);
    EXPECT_TRUE(hasNote(r, c.note)) << c.note << " not in\n" << notesOf(r);
}

// Headed tables take Z'' with its natural sign unless the name starts with a minus: -15.5 under
// "Zim" becomes 15.5, while 15.5 under "-Z'' (Ohm)" stays. Without a header, the sign comes from
// the values: two of three are negative, so the column is Z'' and 0.5 becomes -0.5. MHz turns
// 0,001 into 1000 Hz. From |Z| = 2 and -60 degrees, Z' = 1 and -Z'' = √3. When Z' and Z'' are
// present they are read directly, even beside a |Z| of 0.
const TextCase kTextCases[] = {
    {"CommaSeparatedWithHeader",
     "freq,Zre,Zim\r\n1000,12.5,-15.5\r\n10,110,-6\r\n",
     "delimited text",
     {{1000, 12.5, 15.5}, {10, 110, 6}},
     "values separated by comma, decimal point"},
    {"QuotedFields",
     "\"f\",\"Z'\",\"Z''\"\n\"1000\",\"1\",\"-2\"\n",
     "delimited text",
     {{1000, 1, 2}},
     "Z'' = \"Z''\""},
    {"BlankSeparatedNamesWithUnits",
     "Freq (Hz)   Z' (Ohm)   -Z'' (Ohm)\n1000  12.5  15.5\n",
     "delimited text",
     {{1000, 12.5, 15.5}},
     "-Z'' = \"-Z'' (Ohm)\""},
    {"BlanksWithDecimalCommas", "f Z' Z''\n1,5 2,5 -3,5\n", "delimited text", {{1.5, 2.5, 3.5}}, "decimal comma"},
    {"MegaHertzMegaOhm",
     "f/MHz;Z'/MOhm;Z''/MOhm\n0,001;1,5;-2\n",
     "delimited text",
     {{1000, 1.5e6, 2e6}},
     "MOhm converted to Ohm"},
    // A preamble of settings, as potentiostat software writes before its table.
    {"PreambleBeforeHeader",
     "Init E (V) = 0.2\nHigh Frequency (Hz) = 1e+5\n\nFreq/Hz, Z'/ohm, Z\"/ohm, Z/ohm, Phase/deg\n\n"
     "8.252e+4, 1.079e+2, -2.715e+0, 1.080e+2, -1.4\n",
     "delimited text",
     {{82520, 107.9, 2.715}},
     "2 lines before the header skipped"},
    {"ModulusAndPhaseInDegreesBesideRealParts",
     "f\t|Z|\tphase\tZ'\tZ''\n10\t0\t0\t3\t-4\n",
     "delimited text",
     {{10, 3, 4}},
     "Z' = \"Z'\", Z'' = \"Z''\""},
    {"PhaseWithoutUnitInDegrees",
     "f;|Z|;phase\n10;2;-60\n",
     "delimited text",
     {{10, 1, std::sqrt(3.0)}},
     "\"phase\" gives no unit: taken in degrees"},
    {"HeaderlessNaturalSign",
     "1000 12 -15\n10 110 -6\n1 110 0.5\n",
     "delimited text",
     {{1000, 12, 15}, {10, 110, 6}, {1, 110, -0.5}},
     "2 of 3 values are negative, so it is read as Z''"},
    {"UnitNotConverted",
     "f;Z'/Ohm.cm2;Z''/Ohm.cm2\n1;2;-3\n",
     "delimited text",
     {{1, 2, 3}},
     "unit \"Ohm.cm2\" is not converted"},
    {"GamryMinimal",
     "EXPLAIN\nZCURVE\tTABLE\t2\n\tPt\tFreq\tZreal\tZimag\n\t#\tHz\tohm\tohm\n\t0\t100\t5\t-1\n"
     "\t1\t10\t6\t-2\n",
     "Gamry .DTA",
     {{100, 5, 1}, {10, 6, 2}},
     "table \"ZCURVE\" read (line 2)"},
    {"GamryCountDiffers",
     "EXPLAIN\nZCURVE\tTABLE\t3\n\tFreq\tZreal\tZimag\n\tHz\tohm\tohm\n\t100\t5\t-1\n",
     "Gamry .DTA",
     {{100, 5, 1}},
     "the table announces 3 rows, 1 are present"},
    {"EcLabPlainExport", "freq/Hz\tRe(Z)/Ohm\t-Im(Z)/Ohm\t\n100\t5\t1\t\n", "EC-Lab .mpt", {{100, 5, 1}}, ""},
    {"ZplotWithoutColumnNames",
     "ZPLOT2 ASCII\nEnd Comments\n100 0 0 0 5 -1 0 0 0\n",
     "ZPlot .z",
     {{100, 5, 1}},
     "columns 1, 5 and 6, as ZPlot writes them"},
    {"ZplotCutShort",
     "ZPLOT2 ASCII\nData Points:  3\nEnd Comments\n100 0 0 0 5 -1 0 0 0\n",
     "ZPlot .z",
     {{100, 5, 1}},
     "\"Data Points:\" announces 3 points, 1 rows are present and read"},
    // The layout the program writes is not taken for a table of f, Z', Z''.
    {"ProgramSpectrumFile",
     "2\r\n 1.0E+0002  5.0E+0001  1.0E+0003\r\n120.5 30.25 10\r\n",
     "spectrum file",
     {{1000, 100, 50}, {10, 120.5, 30.25}},
     "Z', -Z'' and f per line"},
    {"ProgramSpectrumFileCutShort",
     "3\n1 2 3\n",
     "spectrum file",
     {{3, 1, 2}},
     "The file announces 3 points but holds only 1"},
    {"AutolabVersion8",
     "VERSION8.0\n1\nheader\n1000\n100\n50\na\nb\nc\nd\ne\nf\n",
     "Autolab .dfr (VERSION8.0)",
     {{1000, 100, 50}},
     "nine lines per point"},
};
INSTANTIATE_TEST_SUITE_P(Texts, ImportsText, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that do not import: the message names the format (or all formats tried)
// and the line, and nothing is returned.
struct FailureCase {
    const char* name;
    const char* text;
    const char* message;  // the start of the message
};

class RejectsText : public testing::TestWithParam<FailureCase> {};

// The message must start with the expected text (rfind at 0). An import that returns instead fails
// the test and reports what it produced.
TEST_P(RejectsText, NamingTheLine)
{
    const FailureCase& c = GetParam();
    try {
        ImportedSpectrum r = importSpectrum(c.text);
        ADD_FAILURE() << "imported " << r.spectrum.size() << " points as " << r.format;
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
}

// When no importer accepts the text, the message lists every importer in the order tried, then a
// line-numbered reason. A text of blank lines names its last line, 3.
#define QV_TRIED                                                                 \
    "No importer recognises the file (tried Gamry .DTA, EC-Lab .mpt, ZPlot .z, " \
    "spectrum file or VERSION8.0, delimited text): "

// Once an importer accepts a format, its own name starts the message instead. 1e308 kHz overflows
// when scaled by 1e3. Text after a table fails as a non-number at its first value. A spectrum file
// names the point, 2 of 2, rather than a line, for its zero frequency.
const FailureCase kFailureCases[] = {
    {"Prose", "Dear colleague,\nhere is the spectrum.\n", QV_TRIED "line 1: \"Dear colleague,\" is neither"},
    {"Empty", "", QV_TRIED "line 1: the file holds no text"},
    {"OnlyBlankLines", "\n  \n\t\n", QV_TRIED "line 3: the file holds no text"},
    {"MissingValue", "f,Z',Z''\n1,2,3\n4,5\n",
     "delimited text: line 3: 2 values where the table has 3 columns: "
     "a value is missing"},
    {"NonNumericValue", "f;Z';Z''\n1;2;3\n4;x;6\n", "delimited text: line 3: value 2 (\"x\") is not a number"},
    {"BadFirstRow", "f,Z',Z''\n1,y,3\n4,5,6\n", "delimited text: line 2: value 2 (\"y\") is not a number"},
    {"TextAfterTheTable", "f Z' Z''\n1 2 3\nend of data\n", "delimited text: line 3: value 1 (\"end\") is not"},
    {"ExtraValue", "f Z' Z''\n1 2 3\n1 2 3 4\n", "delimited text: line 3: 4 values where the table has 3"},
    {"NoFrequencyColumn", "a,b,c\n1,2,3\n", "delimited text: line 1: no frequency column among \"a\", \"b\", \"c\""},
    {"NoImaginaryColumn", "f,Z'\n1,2\n", "delimited text: line 1: no Z' and Z'' (nor |Z| and phase) columns"},
    {"HeaderOfOtherWidth", "f Z' Z'' extra\n1 2 3\n", "delimited text: line 1: the header names 4 columns, the rows"},
    {"FourUnnamedColumns", "1 2 3 4\n", "delimited text: line 1: 4 values per row and no header"},
    {"ZeroFrequency", "f,Z',Z''\n0,1,2\n", "delimited text: line 2: the frequency is not a positive number"},
    {"NegativeFrequency", "f,Z',Z''\n-5,1,2\n", "delimited text: line 2: the frequency is not a positive number"},
    {"Overflow", "f/kHz,Z',Z''\n1e308,1,2\n", "delimited text: line 2: value 1 is out of range"},
    {"GamryWithoutSpectrum", "EXPLAIN\nTAG\tCV\nCURVE\tTABLE\n\tT\tV\n\ts\tV\n\t1\t2\n",
     "Gamry .DTA: line 6: the file ends without a \"ZCURVE\" table"},
    {"GamryBadValue", "EXPLAIN\nZCURVE\tTABLE\n\tFreq\tZreal\tZimag\n\tHz\tohm\tohm\n\t100\t5\t-1\n\t10\tabc\t-1\n",
     "Gamry .DTA: line 6: value 2 (\"abc\") is not a number"},
    {"GamryTableWithoutRows", "EXPLAIN\nZCURVE\tTABLE\n\tFreq\tZreal\tZimag\n\tHz\tohm\tohm\nEXPERIMENTABORTED\n",
     "Gamry .DTA: line 5: the \"ZCURVE\" table has no rows"},
    {"EcLabWithoutHeaderCount", "EC-Lab ASCII FILE\nfreq/Hz\tRe(Z)/Ohm\t-Im(Z)/Ohm\n1\t2\t3\n",
     "EC-Lab .mpt: line 2: no \"Nb header lines\" line"},
    {"EcLabHeaderCountBeyondFile", "EC-Lab ASCII FILE\nNb header lines : 99\n",
     "EC-Lab .mpt: line 2: \"99\" is not a header line count"},
    {"ZplotWithoutEnd", "ZPLOT2 ASCII\nData Points: 1\n1 0 0 0 5 -1 0 0 0\n",
     "ZPlot .z: line 3: no \"End Comments\" line"},
    {"ZplotShortRows", "ZPLOT2 ASCII\nEnd Comments\n1 2 3\n", "ZPlot .z: line 3: 3 values in a row without column"},
    {"SpectrumFileZeroFrequency", "2\n1 2 3\n1 2 0\n",
     "spectrum file or VERSION8.0: point 2 of 2: the frequency is not a positive"},
    {"SpectrumFileBadToken", "1\n1 x 3\n", "spectrum file or VERSION8.0: line 2:"},
};
INSTANTIATE_TEST_SUITE_P(Failures, RejectsText, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Latin-1 bytes in names reach notes and previews as UTF-8.
TEST(ImportNotes, ShowLatin1NamesAsUtf8)
{
    // The header is split on semicolons. The second name reaches both the note and columnNames
    // re-encoded as UTF-8, and its value 2 is scaled to 2e-6 Ohm. columnRoles give each column's
    // role in column order.
    ImportedSpectrum r = importSpectrum("f (Hz);Z' (\xB5Ohm);Z'' (\xB5Ohm)\n1;2;-3\n");
    EXPECT_TRUE(hasNote(r, "\"Z' (\xC2\xB5Ohm)\": \xC2\xB5Ohm converted to Ohm")) << notesOf(r);
    EXPECT_EQ(r.columnNames[1], "Z' (\xC2\xB5Ohm)");
    EXPECT_DOUBLE_EQ(r.spectrum.re[0], 2e-6);
    EXPECT_EQ(r.columnRoles, (std::vector<std::string>{"f", "Z'", "Z''"}));
}

}  // namespace
}  // namespace quorv
