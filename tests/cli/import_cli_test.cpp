/*
 * Checks the import command and the --import flag, which lets info, kk, logkk, lom, fit and batch
 * read files through the importers. Import writes the spectrum-file layout to standard output, or
 * to the -o file, and prints its notes on standard error. A failed import names the line and
 * leaves no output file. The peer-data tests read files from QUORV_PEERS_DIR and are skipped when
 * a file is absent. The dummy-cell fits must come within one percent of values quoted from another
 * fitting library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace quorv::test {
namespace {

std::string fixture(const std::string& name) { return sourcePath("tests/fixtures/import/" + name); }

TEST(QuorvImport, WritesTheSpectrumFileLayoutWithNotesOnStandardError)
{
    CliResult r = runQuorv({"import", fixture("semicolon_kohm.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 1 kHz, 0.0124705 kOhm, -Z'' 0.0155223 kOhm: in ohms and hertz, Z' -Z'' f.
    EXPECT_EQ(r.out.substr(0, 3 + 73),
              "4\r\n 1.24705000000000E+0001  1.55223000000000E+0001  1.00000000000000E+0003\r\n");
    const std::vector<std::string> notes = lines(r.err);
    ASSERT_GE(notes.size(), 3u) << r.err;
    EXPECT_EQ(notes[0], "imported 4 points as delimited text");
    EXPECT_EQ(notes[1], "note: values separated by semicolon, decimal comma");
    // The unit note is searched for anywhere in standard error, not at a fixed line.
    EXPECT_NE(r.err.find("note: \"Z' (kOhm)\": kOhm converted to Ohm\n"), std::string::npos) << r.err;

    std::string out = testing::TempDir() + "quorv_import_semicolon.txt";
    CliResult written = runQuorv({"import", fixture("semicolon_kohm.csv"), "-o", out});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // With -o, nothing goes to standard output, and the file gets exactly the bytes printed
    // before.
    EXPECT_TRUE(written.out.empty());
    EXPECT_EQ(readAll(out), r.out);
    CliResult again = runQuorv({"info", out});
    // The frequency range is 1 Hz to 1000 Hz once the file is converted to hertz.
    EXPECT_EQ(again.out, "layout: spectrum file\npoints: 4\nfrequency range: 1 Hz to 1000 Hz\n");
    std::filesystem::remove(out);
}

TEST(QuorvImport, FailureNamesTheLineAndCreatesNothing)
{
    std::string bad = testing::TempDir() + "quorv_import_bad.csv";
    std::ofstream(bad, std::ios::binary) << "f,Z',Z''\n1,2,3\n4,5\n";
    std::string out = testing::TempDir() + "quorv_import_bad_out.txt";
    std::filesystem::remove(out);
    CliResult r = runQuorv({"import", bad, "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "delimited text: line 3: 2 values where the table has 3 columns: a value is missing\n");
    // The failure must come before -o's file is created.
    EXPECT_FALSE(std::filesystem::exists(out));
    std::filesystem::remove(bad);

    CliResult prose = runQuorv({"import", sourcePath("README.md")});
    EXPECT_EQ(prose.exitCode, 1);
    // Only the start of the list of tried importers is checked.
    EXPECT_EQ(prose.err.rfind("No importer recognises the file (tried Gamry .DTA, EC-Lab .mpt, ZPlot .z, ", 0), 0u)
        << prose.err;
    // Import with no file, or import with --dfr, is a usage error and exits with 2.
    EXPECT_EQ(runQuorv({"import"}).exitCode, 2);
    EXPECT_EQ(runQuorv({"import", fixture("zplot_sweep.z"), "--dfr"}).exitCode, 2);
}

// The commands that read a data file take --import; without it the semicolon
// file is not one of the data layouts.
struct ReaderCase {
    const char* name;
    std::vector<std::string> args;  // FILE is put after the command name
    const char* firstLine;          // of standard output with --import
};

class ReadsThroughImporters : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReadsThroughImporters, WithImportFlag)
{
    const ReaderCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // The file goes right after the command name, ahead of the command's own options, e.g. "fit
    // FILE --circuit ...".
    args.insert(args.begin() + 1, fixture("semicolon_kohm.csv"));
    CliResult plain = runQuorv(args);
    EXPECT_EQ(plain.exitCode, 1);
    // Without --import, the command's plain reader rejects the semicolon file as an invalid data
    // file.
    EXPECT_EQ(plain.err.rfind("Invalid data file", 0), 0u) << plain.err;

    args.push_back("--import");
    CliResult r = runQuorv(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each command's first output line; the data-table commands end theirs with CR.
    EXPECT_EQ(lines(r.out).at(0), c.firstLine);
    EXPECT_EQ(r.err.rfind("imported 4 points as delimited text\n", 0), 0u) << r.err;
}

const ReaderCase kReaderCases[] = {
    {"Info", {"info"}, "format: delimited text"},
    {"Kk", {"kk"}, "Freq dIm dRe\r"},
    {"LogKk", {"logkk"}, "Freq d|Z|\r"},
    {"Lom", {"lom"}, "Log(Tk) counts\r"},
    {"Fit",
     {"fit", "--circuit", "R*0-C-1-1*", "--init", "1e-5,50"},
     "Parameter   Result/In.Val.  Error %   Std. error    95 % interval"},
};
INSTANTIATE_TEST_SUITE_P(Commands, ReadsThroughImporters, testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuorvBatchImport, FitsEveryFileReadThroughTheImporters)
{
    const std::vector<std::string> args = {"batch",
                                           "--circuit",
                                           "R*0-C-1-1*",
                                           "--init",
                                           "1e-5,50",
                                           fixture("semicolon_kohm.csv"),
                                           fixture("gamry_decimal_comma.DTA")};
    CliResult plain = runQuorv(args);
    // Without --import, batch fails on these files with exit 1.
    EXPECT_EQ(plain.exitCode, 1);
    std::vector<std::string> withImport = args;
    withImport.push_back("--import");
    CliResult r = runQuorv(withImport);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    // After a header, batch prints one comma-separated row per file: its index from 1, its path as
    // given and its 4 points.
    EXPECT_EQ(rows[1].rfind("1," + fixture("semicolon_kohm.csv") + ",4,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("2," + fixture("gamry_decimal_comma.DTA") + ",4,", 0), 0u) << rows[2];
}

TEST(QuorvInfoImport, AbortedGamryRunKeepsItsMeasuredPoints)
{
    if (!std::filesystem::exists(peer("impedancepy_exampleDataGamryABORT.DTA")))
        GTEST_SKIP() << "peer data file absent: " << peer("impedancepy_exampleDataGamryABORT.DTA");
    CliResult r = runQuorv({"info", "--import", peer("impedancepy_exampleDataGamryABORT.DTA")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // All 72 points measured before the abort are kept, with the range shown.
    EXPECT_EQ(r.out, "format: Gamry .DTA\npoints: 72\nfrequency range: 0.0158898 Hz to 200015.6 Hz\n");
    EXPECT_NE(r.err.find("note: the experiment was aborted (EXPERIMENTABORTED): the 72 points measured before are "
                         "read\n"),
              std::string::npos)
        << r.err;
    // Like import, --import combined with --dfr exits with 2.
    EXPECT_EQ(runQuorv({"info", "--import", "--dfr", peer("impedancepy_exampleDataGamryABORT.DTA")}).exitCode, 2);
}

// The R-RC dummy cells of the ZPlot files fitted as R1 + (R2 || C1) by the default
// minimiser. Expected values from the peer folder's README (impedance.py's fits of
// the same files, two or three significant digits), whose objective is the
// unweighted complex sum.
struct DummyCellCase {
    const char* file;
    const char* init;
    double capacitance, seriesResistance, parallelResistance;
};

class FitsDummyCell : public testing::TestWithParam<DummyCellCase> {};

TEST_P(FitsDummyCell, ToTheQuotedValuesWithinOnePercent)
{
    const DummyCellCase& c = GetParam();
    if (!std::filesystem::exists(peer(c.file))) GTEST_SKIP() << "peer data file absent: " << peer(c.file);
    // Unweighted fitting matches the objective behind the quoted values. The limits leave several
    // decades around each value.
    CliResult r = runQuorv({"fit", peer(c.file), "--import", "--circuit", "R*0-R-1-1*1-C-2-2*", "--init", c.init,
                            "--upper", "1e-3,1e5,1e5", "--lower", "1e-12,0.1,0.1", "--weighting", "unweighted"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> l = lines(r.out);
    ASSERT_GE(l.size(), 4u) << r.out;
    // Rows 1 to 3 are C1, R1 and R2, each compared within 1 % of its quoted value.
    EXPECT_NEAR(field(l[1], 1), c.capacitance, 0.01 * c.capacitance);
    EXPECT_NEAR(field(l[2], 1), c.seriesResistance, 0.01 * c.seriesResistance);
    EXPECT_NEAR(field(l[3], 1), c.parallelResistance, 0.01 * c.parallelResistance);
}

// Starts a factor of two to three away from the result: C1, R1, R2.
const DummyCellCase kDummyCells[] = {
    {"impedancepy_Circuit1_EIS_1.z", "3e-6,10,100", 1.04e-5, 29.1, 46.7},
    {"impedancepy_Circuit2_EIS_1.z", "1e-8,50,1000", 3.1e-8, 150, 502},
    {"impedancepy_Circuit3_EIS_1.z", "5e-8,500,1e4", 2.0e-8, 1510, 4630},
};
INSTANTIATE_TEST_SUITE_P(Peers, FitsDummyCell, testing::ValuesIn(kDummyCells), [](const auto& info) {
    std::string name = info.param.file;
    // "impedancepy_" is 12 characters long, so the next 8 give test names such as Circuit1.
    return name.substr(12, 8);
});

}  // namespace
}  // namespace quorv::test
