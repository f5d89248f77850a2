/*
 * Runs quorv batch over series of drifting spectra written by the shared series fixtures, fitting
 * them with a fixed circuit and start values. The tests check that a failing file keeps its own
 * row while the others are fitted, that shards merged in any order give the same bytes as the
 * whole run, that --json and --chain write one JSON line per file and a note on standard error,
 * and that bad options are refused with exit code 2 and no output. A merge whose columns differ
 * must leave an existing output file as it was.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Before the series fixtures, whose quorv::testing would hide ::testing in the runner.
#include "cli_runner.h"
#include "../core/batch/series_fixtures.h"

namespace quorv::test {
namespace {

std::string readFile(const std::string& path)
{
    // Binary mode keeps the line endings as written, so the comparisons see the same bytes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> batchArgs(const std::vector<std::string>& files, std::vector<std::string> extra)
{
    // The three start values follow the parameter order of the CSV columns: C1, R1, R2.
    std::vector<std::string> args = {"batch", "--circuit", testing::kSeriesRcCode, "--init", "3e-5,30,30"};
    // Files come before the extra options on each command line.
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(QuorvBatch, AFailingFileHasItsRowTheOthersAreFittedAndTheExitCodeIsOne)
{
    const std::string folder = testing::seriesFolder("cli_failing");
    std::vector<std::string> files = testing::writeDriftingSeries(folder, 3);
    // The missing file goes in second, so four files are run and the failure has index 2.
    files.insert(files.begin() + 1, folder + "/missing.txt");
    const CliResult r = runQuorv(batchArgs(files, {"--jobs", "2", "--csv", folder + "/out.csv"}));
    // One failed file is enough for exit code 1, even though the other three are fitted.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("1 of 4 files could not be fitted"), std::string::npos) << r.err;
    const std::vector<std::string> rows = lines(readFile(folder + "/out.csv"));
    ASSERT_EQ(rows.size(), 5u);
    // rfind with position 0 only matches at the start, so each check is a test that the row begins
    // with the given text.
    EXPECT_EQ(rows[0].rfind("index,file,points,C1,C1 Error %,R1,R1 Error %,R2,R2 Error %,", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("1," + files[0] + ",41,", 0), 0u) << rows[1];
    // The failed row keeps its index and file name, leaves every value field empty and carries the
    // failure text further on.
    EXPECT_EQ(rows[2].rfind("2," + files[1] + ",,,,,,,,,,,,,", 0), 0u) << rows[2];
    EXPECT_NE(rows[2].find("missing.txt"), std::string::npos);
    EXPECT_EQ(rows[3].rfind("3," + files[2] + ",41,", 0), 0u) << rows[3];
    EXPECT_EQ(rows[4].rfind("4," + files[3] + ",41,", 0), 0u) << rows[4];
}

TEST(QuorvBatch, MergedShardsEqualTheWholeRun)
{
    const std::string folder = testing::seriesFolder("cli_shards");
    const std::vector<std::string> files = testing::writeDriftingSeries(folder, 11);
    // The whole run writes its CSV to standard output and is the reference for the merge.
    const CliResult whole = runQuorv(batchArgs(files, {"--sort", "--jobs", "2"}));
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    std::vector<std::string> merge = {"batch", "--merge"};
    // The shards are made in the order 3, 1, 2, so the merge has to restore the order by index
    // itself.
    for (const char* shard : {"3/3", "1/3", "2/3"}) {
        // The first character of the shard text, its number, names the part file, for example
        // part3.csv.
        const std::string part = folder + "/part" + std::string(1, shard[0]) + ".csv";
        const CliResult r = runQuorv(batchArgs(files, {"--sort", "--shard", shard, "--csv", part}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        merge.push_back(part);
    }
    merge.insert(merge.end(), {"-o", folder + "/merged.csv"});
    const CliResult merged = runQuorv(merge);
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(readFile(folder + "/merged.csv"), whole.out);
    // One header line plus eleven rows.
    ASSERT_EQ(lines(whole.out).size(), 12u);
    // Natural order: s2 before s10.
    EXPECT_EQ(lines(whole.out)[2].rfind("2," + folder + "/s2.txt,", 0), 0u) << lines(whole.out)[2];
    EXPECT_EQ(lines(whole.out)[10].rfind("10," + folder + "/s10.txt,", 0), 0u);
}

TEST(QuorvBatch, JsonLinesAndTheChainNote)
{
    const std::string folder = testing::seriesFolder("cli_json");
    const std::vector<std::string> files = testing::writeDriftingSeries(folder, 4);
    const CliResult r = runQuorv(batchArgs(files, {"--chain", "--jobs", "2", "--json", "-"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].rfind("{\"index\": 1, \"file\": ", 0), 0u) << rows[0];
    EXPECT_NE(rows[3].find("\"name\": \"R2\""), std::string::npos);
    // With --chain and two jobs the files are split into two contiguous blocks, which the note on
    // standard error reports.
    EXPECT_NE(r.err.find("2 contiguous blocks"), std::string::npos) << r.err;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> extra;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class QuorvBatchUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(QuorvBatchUsage, IsRefusedWithTheUsageCode)
{
    // A valid example file is used, so only the extra options can cause the refusal.
    const CliResult r = runQuorv(batchArgs({sourcePath("examples/voigt_rc.txt")}, GetParam().extra));
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
}

// Each case breaks one option: a shard above its count or without a count, zero jobs, two start
// values where three are needed, or an unknown algorithm or weighting name.
const UsageCase kUsageCases[] = {
    {"ShardOutOfRange", {"--shard", "4/3"}},
    {"ShardWithoutCount", {"--shard", "2"}},
    {"NoJobs", {"--jobs", "0"}},
    {"WrongInitCount", {"--init", "1,2"}},
    {"UnknownAlgorithm", {"--algorithm", "Gradient"}},
    {"UnknownWeighting", {"--weighting", "square"}},
};
INSTANTIATE_TEST_SUITE_P(Options, QuorvBatchUsage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuorvBatch, AFailedMergeWritesNothing)
{
    const std::string folder = testing::seriesFolder("cli_merge");
    // The two parts differ in their second column, so the merge must fail.
    testing::writeText(folder + "/a.csv", "index,file\n1,x\n");
    testing::writeText(folder + "/b.csv", "index,other\n2,y\n");
    // A file already at the output path shows whether a failed merge writes anything.
    testing::writeText(folder + "/merged.csv", "kept\n");
    const CliResult r =
        runQuorv({"batch", "--merge", folder + "/a.csv", folder + "/b.csv", "-o", folder + "/merged.csv"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("columns differ"), std::string::npos) << r.err;
    // The old content is still there after the failed merge.
    EXPECT_EQ(readFile(folder + "/merged.csv"), "kept\n");
}

}  // namespace
}  // namespace quorv::test
