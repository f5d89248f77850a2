/*
 * Checks the simulate command of the quorv program. It covers one-point simulations of an RC pair
 * against values worked out by hand, the default frequency grid and its order, and the --list
 * output of the parameter rows. It also covers a table of bad command lines, each with its exit
 * code and message, and the help texts.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace quorv::test {
namespace {

// R = 100 Ohm with C = 1e-5 F at 1000 rad/s: (100, 100) in series, (50, 50) in parallel.
TEST(QuorvSimulate, ReproducesTheSeriesAndParallelRc)
{
    // f = 1000 / (2 pi) Hz, so w = 1000 rad/s. With RC = 1e-3 s, wRC = 1, which gives the
    // capacitor 100 Ohm and the parallel pair 100 / (1 + j) = 50 - 50j.
    const std::string f = "159.15494309189535";
    CliResult series = runQuorv(
        {"simulate", "--circuit", "R*0-C-1-1*", "--values", "1e-5,100", "--from", f, "--to", f, "--points", "1"});
    ASSERT_EQ(series.exitCode, 0) << series.err;
    // The output is the point count, then per point Z', -Z'' and the frequency, each in the
    // 14-digit exponent format, with CRLF line endings.
    EXPECT_EQ(series.out, "1\r\n 1.00000000000000E+0002  1.00000000000000E+0002  1.59154943091895E+0002\r\n");
    CliResult parallel = runQuorv(
        {"simulate", "--circuit", "C*0-R-2-1*", "--values", "1e-5,100", "--from", f, "--to", f, "--points", "1"});
    ASSERT_EQ(parallel.exitCode, 0) << parallel.err;
    EXPECT_EQ(parallel.out, "1\r\n 5.00000000000000E+0001  5.00000000000000E+0001  1.59154943091895E+0002\r\n");
}

TEST(QuorvSimulate, DefaultGridIsWrittenFromTheLastPointDown)
{
    CliResult r = runQuorv({"simulate", "--circuit", "R*0-C-1-1*"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> l = lines(r.out);
    ASSERT_EQ(l.size(), 102u);
    EXPECT_EQ(l[0], "101\r");
    // substr(48) skips Z', -Z'' and one space, which leaves the frequency column. The "\r" of each
    // CRLF stays in the split lines.
    EXPECT_EQ(l[1].substr(48), " 1.00000000000000E+0005\r");
    EXPECT_EQ(l[101].substr(48), " 1.00000000000000E-0003\r");
    // 101 points over 8 decades are 0.08 decade apart. l[51] is 50 steps below 1e5 Hz, which is 4
    // decades, so it is 10 Hz.
    EXPECT_NEAR(std::stod(l[101 - 50].substr(48)), 10.0, 1e-9);
}

TEST(QuorvSimulate, ListsTheParameterRows)
{
    CliResult r = runQuorv({"simulate", "--circuit", "R*0-P-1-1*1-R-2-2*2-W-1-3*", "--list"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "R1 1000\nR2 1000\nAw1 5000\nP1 0.00002\nn1 1\n");
}

struct Failure {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
};

// Makes gtest name a failing case by its name instead of printing its bytes.
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class QuorvSimulateFailure : public testing::TestWithParam<Failure> {};

TEST_P(QuorvSimulateFailure, PrintsTheMessageAndExits)
{
    std::vector<std::string> args{"simulate"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    CliResult r = runQuorv(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // A failed run writes nothing to standard output.
    EXPECT_EQ(r.out, "");
}

// Exit code 2 marks options the command line rejects, and 1 marks values found invalid once they
// are parsed.
const Failure kFailures[] = {
    {"FrequencyRange", {"--circuit", "R*0-C-1-1*", "--from", "10", "--to", "1"}, 1, "invalid Frequency range"},
    {"Points", {"--circuit", "R*0-C-1-1*", "--points", "0"}, 1, "Invalid numeric imput: Points!"},
    {"Value", {"--circuit", "R*0-C-1-1*", "--values", "1,5,x"}, 2, "--values needs 2 values"},
    {"BadValue", {"--circuit", "R*0-C-1-1*", "--values", "1e-5,1;5"}, 1, "invalid fixed value: R1"},
    {"MalformedCode", {"--circuit", "R*0-C-x-1*"}, 1, "is not a valid integer value"},
    {"NoCircuit", {"--points", "3"}, 2, "--circuit is required"},
    {"UnknownOption", {"--circuit", "R*0-C-1-1*", "--colour", "red"}, 2, "unknown option --colour"},
};
INSTANTIATE_TEST_SUITE_P(Table, QuorvSimulateFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuorvSimulate, HelpExplainsTheOptions)
{
    CliResult top = runQuorv({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_NE(top.out.find("simulate"), std::string::npos);
    CliResult help = runQuorv({"simulate", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Example:"), std::string::npos);
}

}  // namespace
}  // namespace quorv::test
