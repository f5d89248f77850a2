#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli_runner.h"

namespace quorv::test {
namespace {

TEST(QuorvInfo, NamesLayoutPointsAndFrequencyRange)
{
    CliResult r = runQuorv({"info", peer("impedancepy_exampleDataGamryABORT.DTA")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "layout: EXPLAIN\npoints: 72\nfrequency range: 0.0158898 Hz to 200015.6 Hz\n");

    CliResult dfr = runQuorv({"info", "--dfr", peer("pyimpspec_data.dfr")});
    ASSERT_EQ(dfr.exitCode, 0) << dfr.err;
    EXPECT_EQ(dfr.out, "layout: .dfr import\npoints: 29\nfrequency range: 1 Hz to 10000 Hz\n");
}

TEST(QuorvInfo, InvalidDataFileExitsWithOne)
{
    CliResult r = runQuorv({"info", peer("pyimpspec_drift-corrected-data.dta")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("Invalid data file: line 104:", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());

    EXPECT_EQ(runQuorv({"info", peer("no_such_file.txt")}).exitCode, 1);
    EXPECT_EQ(runQuorv({"info"}).exitCode, 2);
}

TEST(QuorvInfo, SaysOnStandardErrorWhenAFileHoldsFewerPointsThanItAnnounces)
{
    std::string file = testing::TempDir() + "quorv_info_short.txt";
    std::ofstream(file) << "3\n100 50 1000\n120 30 10\n";
    CliResult r = runQuorv({"info", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "layout: spectrum file\npoints: 2\nfrequency range: 10 Hz to 1000 Hz\n");
    EXPECT_EQ(r.err, "The file announces 3 points but holds only 2; the 2 points it holds were loaded.\n");
    std::filesystem::remove(file);
}

TEST(QuorvConvert, WritesTheSpectrumFileLayout)
{
    std::string out = testing::TempDir() + "quorv_convert_circuit1.txt";
    CliResult r = runQuorv({"convert", peer("impedancepy_Circuit1_EIS_1.z"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string text = readAll(out);
    // 50 kHz, Z' = 29.036, Z'' = 0.63662 (inductive, so -Z'' is negative).
    EXPECT_EQ(text.substr(0, 4 + 73),
              "48\r\n 2.90360000000000E+0001 -6.36620000000000E-0001  5.00000000000000E+0004\r\n");

    CliResult again = runQuorv({"info", out});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "layout: spectrum file\npoints: 48\nfrequency range: 1 Hz to 50000 Hz\n");
    std::filesystem::remove(out);
}

TEST(QuorvConvert, InvalidInputCreatesNothing)
{
    std::string out = testing::TempDir() + "quorv_convert_invalid.txt";
    std::filesystem::remove(out);
    CliResult r = runQuorv({"convert", peer("pyimpspec_data.z"), out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("Invalid data file", 0), 0u) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(runQuorv({"convert", peer("pyimpspec_data.z")}).exitCode, 2);
}

}  // namespace
}  // namespace quorv::test
