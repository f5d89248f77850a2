/*
 * Runs the drt command on a synthetic two-relaxation spectrum and checks its peak table, its gamma
 * file, its JSON and a table of bad inputs. Each QuorvDrt test first gets a 71-point spectrum from
 * twoRc, written by SetUp into a temporary file named after the test. The built binary is run
 * through runQuorv, and the printed lines are split with lines and fieldsOf. The failure cases
 * form a parameterised suite that varies the point count and the options. Each case expects a
 * given exit code, a message on standard error and nothing on standard output.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/data_writer.h"
#include "files/text_file.h"
#include "support/constants.h"

namespace quorv::test {
namespace {

// 5 Ohm in series with 50 Ohm at tau 0.2 ms and 300 Ohm at tau 50 ms, n points
// from 100 kHz to 10 mHz.
MeasuredSpectrum twoRc(int n)
{
    MeasuredSpectrum s;
    for (int i = 0; i < n; ++i) {
        // Frequencies fall evenly on a log scale. i = 0 gives 1e5 Hz and i = n-1 gives 1e5 * 10^-7
        // = 0.01 Hz, so n = 71 gives ten points per decade. n must be at least 2, since n = 1
        // divides zero by zero.
        const double w = angularFrequency(1e5 * std::pow(10.0, -7.0 * i / (n - 1)));
        double re = 5.0, y = 0.0;
        for (const auto& [r, tau] : {std::pair{50.0, 2e-4}, std::pair{300.0, 0.05}}) {
            // Each RC element adds r/(1+(w tau)^2) to Z' and r w tau/(1+(w tau)^2) to -Z''. At w
            // tau = 1 it adds r/2 to both: 25 Ohm each for the 50 Ohm element near 796 Hz.
            re += r / (1.0 + w * w * tau * tau);
            y += r * w * tau / (1.0 + w * w * tau * tau);
        }
        s.omega.push_back(w);
        s.re.push_back(re);
        s.negIm.push_back(y);
    }
    return s;
}

class QuorvDrt : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        input = testing::TempDir() + "quorv_drt_" + name + ".txt";
        output = testing::TempDir() + "quorv_drt_" + name + "_out.txt";
        // Without this, a file left by an earlier run of the same test could satisfy the reads of
        // output below.
        std::remove(output.c_str());
        writeTextFile(input, measuredSpectrumText(twoRc(71)));
    }

    std::string input, output;
};

TEST_F(QuorvDrt, WritesTheGammaFileAndPrintsThePeaks)
{
    CliResult r = runQuorv({"drt", input, "-o", output, "--peaks"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto peakLines = lines(r.out);
    // The output is one header line plus one line per relaxation, so exactly two peaks must be
    // found.
    ASSERT_EQ(peakLines.size(), 3u) << r.out;
    EXPECT_EQ(peakLines[0], "Tau Freq Gamma R\r");
    const auto fast = fieldsOf(peakLines[1]), slow = fieldsOf(peakLines[2]);
    ASSERT_EQ(fast.size(), 4u);
    // Within 0.1 decade means within a factor of about 1.26 either way of 2e-4 s.
    EXPECT_LT(std::fabs(std::log10(fast[0] / 2e-4)), 0.1);
    // The Freq column must equal 1/(2 pi tau) to a relative 1e-9.
    EXPECT_NEAR(fast[1], 1.0 / (2.0 * M_PI * fast[0]), 1e-9 * fast[1]);
    EXPECT_NEAR(fast[3], 50.0, 2.5);
    EXPECT_LT(std::fabs(std::log10(slow[0] / 0.05)), 0.1);
    EXPECT_NEAR(slow[3], 300.0, 15.0);

    const auto gammaLines = lines(readTextFile(output));
    // One header line plus 300 rows of the tau grid.
    ASSERT_EQ(gammaLines.size(), 301u);
    EXPECT_EQ(gammaLines[0], "Tau Freq Gamma\r");
    for (size_t k = 1; k < gammaLines.size(); ++k) {
        const auto v = fieldsOf(gammaLines[k]);
        ASSERT_EQ(v.size(), 3u) << gammaLines[k];
        // Every row ties its frequency to its tau: f * 2 pi * tau = 1.
        EXPECT_NEAR(v[1] * v[0] * 2.0 * M_PI, 1.0, 1e-12);
        EXPECT_GE(v[2], 0.0);
    }
}

TEST_F(QuorvDrt, JsonCarriesTheChosenOrGivenLambdaAndTheFit)
{
    CliResult automatic = runQuorv({"drt", input, "--json"});
    ASSERT_EQ(automatic.exitCode, 0) << automatic.err;
    EXPECT_NE(automatic.out.find("\"lambda_automatic\": true"), std::string::npos);
    EXPECT_NE(automatic.out.find("\"peaks\": [{\"tau\": "), std::string::npos);
    EXPECT_NE(automatic.out.find("\"residual_im_percent\": ["), std::string::npos);
    // A lambda or fit that went wrong would print as nan, so that text must not appear anywhere.
    EXPECT_EQ(automatic.out.find("nan"), std::string::npos);

    CliResult given = runQuorv({"drt", input, "--json", "--lambda", "0.001", "--mode", "imag"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    // Given values are echoed first in the object, in this order, with lambda_automatic false.
    EXPECT_NE(given.out.find("{\"mode\": \"imag\", \"lambda\": 0.001, \"lambda_automatic\": false"), std::string::npos)
        << given.out.substr(0, 200);
}

struct DrtFailureCase {
    const char* name;
    std::vector<std::string> options;
    int points;
    int exitCode;
    const char* message;
};

// Lets gtest show the case name instead of the struct's bytes.
void PrintTo(const DrtFailureCase& c, std::ostream* os) { *os << c.name; }

class QuorvDrtFailure : public testing::TestWithParam<DrtFailureCase> {};

TEST_P(QuorvDrtFailure, EndsWithAClearMessage)
{
    const auto& c = GetParam();
    const std::string input = testing::TempDir() + "quorv_drt_failure_" + c.name + ".txt";
    writeTextFile(input, measuredSpectrumText(twoRc(c.points)));
    std::vector<std::string> args{"drt", input};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliResult r = runQuorv(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // On every failure, nothing reaches standard output.
    EXPECT_TRUE(r.out.empty());
}

// Option errors exit with 2. Four points, below the stated minimum of 5, is a data error and exits
// with 1.
const DrtFailureCase kFailures[] = {
    {"TooFewPoints", {}, 4, 1, "The DRT needs at least 5 points"},
    {"UnknownMode", {"--mode", "phase"}, 20, 2, "--mode must be real, imag or combined"},
    {"ZeroLambda", {"--lambda", "0"}, 20, 2, "--lambda must be a positive number or auto"},
    {"TextLambda", {"--lambda", "large"}, 20, 2, "--lambda must be a positive number or auto"},
};

// Each case is named after its name field, e.g.
// Cases/QuorvDrtFailure.EndsWithAClearMessage/ZeroLambda.
INSTANTIATE_TEST_SUITE_P(Cases, QuorvDrtFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorv::test
