/*
 * Checks the info and convert commands against fixture files under tests/fixtures and against
 * small files written into a per-test folder. Standard output and standard error are compared byte
 * for byte, so the layout names, message texts and exit codes are all fixed. The exit codes are 0
 * on success, 1 for a missing or invalid data file and 2 for a missing argument or a bad option.
 * The QuorvFiles tests take their paths from TempFolderTest and, after a failed convert, expect
 * its folder to stay empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"
#include "files/text_file.h"

namespace quorv::test {
namespace {

std::string fixture(const std::string& name) { return sourcePath("tests/fixtures/" + name); }

TEST(QuorvInfo, NamesLayoutPointsAndFrequencyRange)
{
    CliResult r = runQuorv({"info", fixture("explain_three_points.dta")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Output is plain text with LF line ends, unlike the CR LF of the data files.
    EXPECT_EQ(r.out, "layout: EXPLAIN\npoints: 3\nfrequency range: 0.25 Hz to 20000.5 Hz\n");

    CliResult dfr = runQuorv({"info", "--dfr", fixture("autolab_three_points.dfr")});
    ASSERT_EQ(dfr.exitCode, 0) << dfr.err;
    EXPECT_EQ(dfr.out, "layout: .dfr import\npoints: 3\nfrequency range: 1 Hz to 10000 Hz\n");

    CliResult json = runQuorv({"info", fixture("zplot_three_points.z"), "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"layout\": \"ZPLOT2 ASCII\", \"points\": 3, \"frequency_range\": {\"low\": 1, \"high\": 50000}}\n");
}

TEST(QuorvInfo, InvalidDataFileExitsWithOne)
{
    CliResult r = runQuorv({"info", fixture("explain_bad_value.dta")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Invalid data file: line 7: \"1,5e2\" is not a number\n");
    EXPECT_TRUE(r.out.empty());

    CliResult missing = runQuorv({"info", fixture("no_such_file.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
    // Omitting the file argument is a usage error, which exits with 2.
    EXPECT_EQ(runQuorv({"info"}).exitCode, 2);
}

using QuorvFiles = TempFolderTest;

TEST_F(QuorvFiles, SaysOnStandardErrorWhenAFileHoldsFewerPointsThanItAnnounces)
{
    const std::string file = path("short.txt");
    // The count line announces 3 points, but only two rows follow; the third value of each row is
    // the frequency.
    writeTextFile(file, "3\n100 50 1000\n120 30 10\n");
    CliResult r = runQuorv({"info", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The load still succeeds with the 2 rows present, so the range is 10 Hz to 1000 Hz.
    EXPECT_EQ(r.out, "layout: spectrum file\npoints: 2\nfrequency range: 10 Hz to 1000 Hz\n");
    EXPECT_EQ(r.err, "The file announces 3 points but holds only 2; the 2 points it holds were loaded.\n");
}

TEST_F(QuorvFiles, ConvertWritesTheSpectrumFileLayout)
{
    const std::string out = path("converted.txt");
    CliResult r = runQuorv({"convert", fixture("zplot_three_points.z"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The message repeats the output path as given. The file then starts with the count line
    // "3\r\n" and one 73-byte row: three 23-character fields, two single blanks between them, then
    // CR LF.
    EXPECT_EQ(r.out, "wrote 3 points to " + out + "\n");
    // 50 kHz, Z' = 29.036, Z'' = 0.63662 (inductive, so -Z'' is negative).
    EXPECT_EQ(readTextFile(out).substr(0, 3 + 73),
              "3\r\n 2.90360000000000E+0001 -6.36620000000000E-0001  5.00000000000000E+0004\r\n");

    CliResult again = runQuorv({"info", out});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Reading the converted file back gives the same points and frequency range as the ZPlot
    // source.
    EXPECT_EQ(again.out, "layout: spectrum file\npoints: 3\nfrequency range: 1 Hz to 50000 Hz\n");
}

TEST_F(QuorvFiles, ConvertOfAnInvalidInputCreatesNothing)
{
    const std::string out = path("converted.txt");
    CliResult r = runQuorv({"convert", fixture("zplot_no_table.z"), out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Invalid data file: line 4: no \"End Comments\" line\n");
    // A failed convert must leave no partial output file behind.
    EXPECT_TRUE(folderNames().empty());
    // Without an output path, convert exits with 2 before any file is read.
    EXPECT_EQ(runQuorv({"convert", fixture("zplot_no_table.z")}).exitCode, 2);
}

// An invisible UTF-8 byte-order mark in front of the count is not part of it.
TEST_F(QuorvFiles, ByteOrderMarkIsSkipped)
{
    const std::string file = path("bom.txt");
    // The literal is split so that the hex escape \xBF ends there; otherwise the digit 2, also a
    // hex digit, would be taken into it.
    writeTextFile(file,
                  "\xEF\xBB\xBF"
                  "2\r\n100 50 1000\r\n120 30 10\r\n");
    CliResult r = runQuorv({"info", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "layout: spectrum file\npoints: 2\nfrequency range: 10 Hz to 1000 Hz\n");
}

// Control characters and bytes that are not UTF-8 reach the terminal escaped.
TEST_F(QuorvFiles, MessagesShowBytesThatAreNotTextEscaped)
{
    const std::string file = path("control.txt");
    writeTextFile(file, "4\x01x\xFF\r\n");
    CliResult r = runQuorv({"info", file});
    EXPECT_EQ(r.exitCode, 1);
    // The bytes 0x01 and 0xFF appear as the four-character text \x01 and \xFF, and the CR LF is
    // not part of the quoted line.
    EXPECT_EQ(r.err, "Invalid data file: line 1: \"4\\x01x\\xFF\" is not a point count\n");

    // An ESC byte in an option value must also be shown escaped; rfind at 0 checks only the start
    // of the message.
    CliResult option = runQuorv({"fit", file, "--circuit", "R*0-C-1-1*", "--algorithm", "\x1B[2J"});
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_EQ(option.err.rfind("quorv fit: unknown --algorithm \\x1B[2J (one of: ", 0), 0u) << option.err;
}

}  // namespace
}  // namespace quorv::test
