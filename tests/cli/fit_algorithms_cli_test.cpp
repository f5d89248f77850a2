/*
 * Runs the fit command on examples/voigt_rc.txt with each of several minimisers and checks the
 * fitted C1, R1 and R2 and the iteration report. fitArgs supplies the same circuit, start values
 * and limits for every run and appends each test's own options. Table rows are read back with
 * lines and field. Further tests check that a seed repeats a fit, that --max-iterations caps it,
 * how a non-integer cap is reported, and that the JSON of LBFG has no iteration count.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace quorv::test {
namespace {

// examples/voigt_rc.txt: R1 = 10 Ohm in series with C1 = 1e-5 F parallel to R2 = 100 Ohm,
// 41 points with 0.5 % noise. Rows: C1, R1, R2. Limits a decade or so around the values,
// since "NM Simp" starts from random points within them.
std::vector<std::string> fitArgs(const std::string& algorithm, std::vector<std::string> extra)
{
    std::vector<std::string> args = {"fit",         sourcePath("examples/voigt_rc.txt"),
                                     "--circuit",   "R*0-R-1-1*1-C-2-2*",
                                     "--init",      "3e-5,30,30",
                                     "--upper",     "1e-4,100,1000",
                                     "--lower",     "1e-6,1,10",
                                     "--algorithm", algorithm};
    // A test's extra options come after --algorithm on the command line.
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

struct AlgorithmCase {
    const char* name;
    const char* algorithm;
    std::vector<std::string> extra;
    const char* iterationLinePrefix;
};

void PrintTo(const AlgorithmCase& c, std::ostream* os) { *os << c.name; }

class QuorvFitAlgorithm : public ::testing::TestWithParam<AlgorithmCase> {};

TEST_P(QuorvFitAlgorithm, FitsTheVoigtSpectrum)
{
    const AlgorithmCase& c = GetParam();
    const CliResult r = runQuorv(fitArgs(c.algorithm, c.extra));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> l = lines(r.out);
    // The checks read the three parameter rows after the header and the iteration line, which is
    // the twelfth line.
    ASSERT_GE(l.size(), 12u) << r.out;
    // Column 1 holds the fitted value; each tolerance is 2 % of the true value.
    EXPECT_NEAR(field(l[1], 1), 1e-5, 2e-7);
    EXPECT_NEAR(field(l[2], 1), 10.0, 0.2);
    EXPECT_NEAR(field(l[3], 1), 100.0, 2.0);
    EXPECT_EQ(l[11].rfind(c.iterationLinePrefix, 0), 0u) << l[11];
}

// Powell capped at 30 must report exactly 30. The PAM prefix leaves out the blank after '=', since
// only that much is required of its line.
const AlgorithmCase kAlgorithmCases[] = {
    {"Simplex", "NM Simp", {"--seed", "5"}, "number of iterations = "},
    {"Powell", "Powell", {"--seed", "5", "--max-iterations", "30"}, "number of iterations = 30"},
    {"Newton", "Newton", {"--seed", "5"}, "number of iterations = "},
    {"PrincipalAxis", "PAM", {"--seed", "5"}, "number of iterations ="},
};
INSTANTIATE_TEST_SUITE_P(Table, QuorvFitAlgorithm, ::testing::ValuesIn(kAlgorithmCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuorvFitAlgorithms, TheSameSeedRepeatsASimplexFit)
{
    // Simplex starts from random points, so both runs use seed 9 and the same cap.
    const CliResult a = runQuorv(fitArgs("NM Simp", {"--seed", "9", "--max-iterations", "200"}));
    const CliResult b = runQuorv(fitArgs("NM Simp", {"--seed", "9", "--max-iterations", "200"}));
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // The same seed must give byte-identical output.
    EXPECT_EQ(a.out, b.out);
}

TEST(QuorvFitAlgorithms, MaxIterationsLimitsTheSimplex)
{
    const CliResult r = runQuorv(fitArgs("NM Simp", {"--seed", "9", "--max-iterations", "25"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The report must show the cap, 25, as the iteration count.
    EXPECT_NE(r.out.find("number of iterations = 25\n"), std::string::npos) << r.out;
}

TEST(QuorvFitAlgorithms, MaxIterationsThatIsNotAnIntegerIsTheDriversMessage)
{
    const CliResult r = runQuorv(fitArgs("Powell", {"--max-iterations", "many"}));
    EXPECT_EQ(r.exitCode, 1);
    // This message comes with exit 1, not the 2 of rejected options.
    EXPECT_EQ(r.err, "Number of iterations error\n");
}

// "LBFG" writes no iteration line; its JSON carries null there.
TEST(QuorvFitAlgorithms, LbfgsRunsAndWritesNoIterationLine)
{
    const CliResult r = runQuorv(fitArgs("LBFG", {"--json"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"algorithm\": \"LBFG\"", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"iterations\": null"), std::string::npos) << r.out;
    // There is no null among the parameter values, only for the iteration count.
    EXPECT_EQ(r.out.find("\"value\": null"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace quorv::test
