#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/text_file.h"

namespace quorv::test {
namespace {

const char* const kVoigtCode = "R*0-R-1-1*1-C-2-2*";

std::string example() { return sourcePath("examples/voigt_rc.txt"); }

using QuorvOutput = TempFolderTest;

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
};

// Every command that writes to standard output, and the help texts.
const CommandCase kStandardOutputCases[] = {
    {"Overview", {"--help"}},
    {"FitHelp", {"fit", "--help"}},
    {"Info", {"info", example()}},
    {"InfoProject", {"info", sourcePath("tests/fixtures/voigt_rc_fitting.qvp"), "--json"}},
    {"Convert", {"convert", example(), "/dev/null"}},
    {"Simulate", {"simulate", "--circuit", "R*0-C-1-1*", "--points", "5"}},
    {"SimulateList", {"simulate", "--circuit", "R*0-C-1-1*", "--list"}},
    {"Fit", {"fit", example(), "--circuit", kVoigtCode}},
    {"FitJson", {"fit", example(), "--circuit", kVoigtCode, "--json"}},
    {"Kk", {"kk", example()}},
    {"LogKk", {"logkk", example()}},
    {"Lom", {"lom", example()}},
    {"Subtract", {"subtract", example(), "--element", "R", "--values", "5"}},
    {"Multiply", {"multiply", example(), "--by", "2"}},
    {"Normalize", {"normalize", example()}},
    {"Drt", {"drt", example()}},
    {"Library", {"library"}},
    {"Import", {"import", sourcePath("tests/fixtures/import/semicolon_kohm.csv")}},
    {"Batch", {"batch", "--circuit", kVoigtCode, example(), example()}},
};

class QuorvFullOutput : public testing::TestWithParam<CommandCase> {};

// A full disk is a failure with its reason, never a silent success.
TEST_P(QuorvFullOutput, ReportsTheFailedWrite)
{
    const CliResult r = runQuorv(GetParam().args, {"", "/dev/full"});
    EXPECT_EQ(r.exitCode, 1);
    // After the notes some commands print (import's, for one).
    const std::string message = "Cannot write standard output: No space left on device\n";
    EXPECT_TRUE(r.err.ends_with(message)) << r.err;
}
INSTANTIATE_TEST_SUITE_P(Commands, QuorvFullOutput, testing::ValuesIn(kStandardOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shell's file-size limit: the first kilobyte reaches the file, the rest fails.
TEST_F(QuorvOutput, FileSizeLimitOnStandardOutputIsAFailure)
{
    const std::string file = path("cut.txt");
    const CliResult r = runQuorv({"simulate", "--circuit", "R*0-C-1-1*", "--points", "1000"}, {"ulimit -f 1", file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot write standard output: File too large\n");
}

struct WriteCase {
    const char* name;
    std::vector<std::string> args;  // OUT is appended as -o OUT, or as the last argument
    bool outputOption;
};

// Outputs of several kilobytes, so that the limit of one block cuts them short.
const WriteCase kWriteCases[] = {
    {"Simulate", {"simulate", "--circuit", "R*0-C-1-1*", "--points", "1000"}, true},
    {"Kk", {"kk", example()}, true},
    {"Multiply", {"multiply", example(), "--by", "2"}, true},
    {"Convert", {"convert", example()}, false},
    {"FitFittedSpectrum", {"fit", example(), "--circuit", kVoigtCode}, true},
    {"FitProject", {"fit", sourcePath("tests/fixtures/voigt_rc_fitting.qvp")}, true},
    {"Drt", {"drt", example()}, true},
    {"Batch",
     {"batch", "--circuit", kVoigtCode, "--init", "3e-5,30,30", example(), example(), example(), example(), example(),
      example(), example(), example(), example(), example()},
     true},
};

class QuorvFailedWrite : public QuorvOutput, public testing::WithParamInterface<WriteCase> {};

// A write that fails part-way leaves the old file as it was and nothing beside it.
TEST_P(QuorvFailedWrite, KeepsTheOldFile)
{
    const std::string target = path("result.txt");
    writeTextFile(target, "the old contents\r\n");
    std::vector<std::string> args = GetParam().args;
    if (GetParam().outputOption) args.push_back("-o");
    args.push_back(target);
    const CliResult r = runQuorv(args, {"ulimit -f 1", ""});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Cannot write \"" + target + "\": File too large\n"), std::string::npos) << r.err;
    EXPECT_EQ(readTextFile(target), "the old contents\r\n");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"result.txt"});

    // Without the limit the same command replaces the file.
    const CliResult ok = runQuorv(args);
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(readTextFile(target), "the old contents\r\n");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"result.txt"});
}
INSTANTIATE_TEST_SUITE_P(Commands, QuorvFailedWrite, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuorvOutput, OutputFileErrorsGiveTheReason)
{
    CliResult full = runQuorv({"simulate", "--circuit", "R*0-C-1-1*", "--points", "5", "-o", "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, "Cannot write \"/dev/full\": No space left on device\n");

    const std::string missing = path("no_folder/out.txt");
    CliResult folder = runQuorv({"kk", example(), "-o", missing});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err, "Cannot write \"" + missing + "\": No such file or directory\n");

    CliResult directory = runQuorv({"normalize", example(), "-o", dir_.string()});
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_EQ(directory.err, "Cannot write \"" + dir_.string() + "\": Is a directory\n");
    EXPECT_TRUE(folderNames().empty());
}

}  // namespace
}  // namespace quorv::test
