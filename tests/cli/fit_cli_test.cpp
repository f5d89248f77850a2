/*
 * Checks the fit command's text table, JSON, fitted-spectrum file and error handling on the Voigt
 * example. Most runs go through fitArgs, which sets the circuit code and start values and appends
 * each test's options. Text output is split into lines and blank-separated columns. The JSON is
 * matched whole against one regular expression, so any change in key order, spelling or number
 * format shows up. Failures come from a parameterised table of option errors plus separate tests
 * of bad data. Exit code 2 marks an option rejected at parsing; 1 marks a data file or value that
 * the fit refuses.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace quorv::test {
namespace {

// examples/voigt_rc.txt: R1 = 10 Ohm in series with C1 = 1e-5 F parallel to R2 = 100 Ohm,
// 41 points with 0.5 % noise. Rows: C1, R1, R2.
const char* const kVoigtCode = "R*0-R-1-1*1-C-2-2*";

// Splits like the header's lines. Being declared in this inner unnamed namespace, it is the one
// that unqualified calls in this file find.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Options in extra follow the default --init, so a test can pass a second --init of its own.
std::vector<std::string> fitArgs(std::vector<std::string> extra)
{
    std::vector<std::string> args = {
        "fit", sourcePath("examples/voigt_rc.txt"), "--circuit", kVoigtCode, "--init", "3e-5,30,30"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(QuorvFit, PrintsTheTableAndTheStatisticsBox)
{
    const CliResult r = runQuorv(fitArgs({}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> l = lines(r.out);
    // Twelve lines: the header, three parameter rows, a blank, the heading, five r^2 lines and the
    // iteration line.
    ASSERT_EQ(l.size(), 12u) << r.out;
    EXPECT_EQ(l[0], "Parameter   Result/In.Val.  Error %   Std. error    95 % interval");
    EXPECT_EQ(l[1].substr(0, 3), "C1 ");
    EXPECT_NEAR(field(l[1], 1), 1e-5, 2e-7);
    EXPECT_NEAR(field(l[2], 1), 10.0, 0.2);
    EXPECT_NEAR(field(l[3], 1), 100.0, 2.0);
    // Column 2, the error percentage, must be positive for every parameter.
    for (int i = 1; i <= 3; ++i) EXPECT_GT(field(l[i], 2), 0.0);
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l[5], "Statistics of the model:");
    EXPECT_EQ(l[6].rfind("r^2 (complex) = ", 0), 0u);
    EXPECT_EQ(l[7].rfind("r^2 (Z** values) = ", 0), 0u);
    EXPECT_EQ(l[8].rfind("r^2 (Z* values) = ", 0), 0u);
    EXPECT_EQ(l[9].rfind("r^2 (parametric) = ", 0), 0u);
    EXPECT_EQ(l[10].rfind("r^2 (amplitude) = ", 0), 0u);
    // Unlike the other algorithms' reports, this one has no blank after '='.
    EXPECT_TRUE(std::regex_match(l[11], std::regex("number of iterations =[0-9]+")));
}

TEST(QuorvFit, JsonObjectHasTheDocumentedShape)
{
    const CliResult r = runQuorv(fitArgs({"--json"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A number is an optional minus, then digits and dots, then an optional exponent with a
    // lowercase e and a sign, e.g. 1e-05.
    const std::string number = "-?[0-9.]+(?:e[-+][0-9]+)?";
    // The error field is a quoted string; '#' and 'E' are allowed in it besides digits.
    const std::string parameter =
        "\\{\"name\": \"[A-Za-z0-9]+\", \"value\": " + number + ", \"error\": \"[0-9.E#-]+\"\\}";
    // The {2} repetitions demand exactly three parameter objects and three std_error values. The
    // ci95 value may be any text up to chi2.
    const std::regex shape("\\{\"algorithm\": \"LevMarq\", \"weighting\": \"amplitude\", \"parameters\": \\[" +
                           parameter + "(?:, " + parameter + "){2}\\], \"statistics\": \\{\"complex\": " + number +
                           ", \"imaginary\": " + number + ", \"real\": " + number + ", \"parametric\": " + number +
                           ", \"amplitude\": " + number +
                           "\\}, \"iterations\": ([0-9]+), \"iteration_report\": \"number of iterations =([0-9]+)\", "
                           "\"warning\": false, \"std_error\": \\[" +
                           number + "(?:, " + number + "){2}\\], \"ci95\": .*, \"chi2\": " + number +
                           ", \"reduced_chi2\": " + number + ", \"aic\": " + number + ", \"bic\": " + number + "\\}\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(r.out, match, shape)) << r.out;
    // The two captures are the iterations number and the number inside iteration_report; they must
    // be equal.
    EXPECT_EQ(match[1], match[2]);
    // R2's value must start with the digit 1, as a fit near 100 Ohm does.
    EXPECT_NE(r.out.find("{\"name\": \"R2\", \"value\": 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"correlation\": [[1, "), std::string::npos) << r.out;

    // Parametric weighting runs from start values close to the true ones.
    const CliResult parametric = runQuorv(fitArgs({"--json", "--weighting", "parametric", "--init", "1e-5,10,80"}));
    ASSERT_EQ(parametric.exitCode, 0) << parametric.err;
    EXPECT_EQ(parametric.out.rfind("{\"algorithm\": \"LevMarq\", \"weighting\": \"parametric\", ", 0), 0u);
}

TEST(QuorvFit, WritesTheFittedSpectrumAndKeepsFixedRowsInTheirBand)
{
    const std::string file = ::testing::TempDir() + "quorv_fitted.txt";
    // With row 2, R1, fixed and started at 10.5, the fit must keep it within 1 % of that value.
    const CliResult r = runQuorv(fitArgs({"--fix", "2", "--init", "3e-5,10.5,30", "-o", file}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> l = lines(r.out);
    ASSERT_GE(l.size(), 3u);
    EXPECT_GE(field(l[2], 1), 10.5 * 0.99);
    EXPECT_LE(field(l[2], 1), 10.5 * 1.01);

    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::vector<std::string> written = lines(ss.str());
    // The 41 points plus the count line.
    ASSERT_EQ(written.size(), 42u);
    EXPECT_EQ(written[0], "41\r");
    // Three 23-character fields, two blanks between them and the CR that getline leaves.
    EXPECT_EQ(written[1].size(), 3 * 23 + 2 + 1u);
    // The third field, the frequency, starts at 23 + 1 + 23 + 1 = 48; the first point is at 100
    // kHz.
    EXPECT_EQ(written[1].substr(48), " 1.00000000000000E+0005\r");
    // The fitted spectrum reads back as a data file.
    const CliResult info = runQuorv({"info", file});
    EXPECT_EQ(info.exitCode, 0) << info.err;
}

struct Failure {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class QuorvFitFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(QuorvFitFailure, PrintsTheMessageAndExits)
{
    const CliResult r = runQuorv(fitArgs(GetParam().args));
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

const Failure kFailures[] = {
    {"InitialValue", {"--init", "3e-5,3O,30"}, 1, "Invalid Initial Values: R1"},
    {"InitialCount", {"--init", "1,2"}, 2, "--init needs 3 values, got 2"},
    {"UnknownAlgorithm", {"--algorithm", "Gradient"}, 2, "unknown --algorithm Gradient"},
    {"Weighting", {"--weighting", "customized"}, 2, "--weighting must be"},
    {"FixRow", {"--fix", "0"}, 2, "--fix needs parameter rows 1 ... 3"},
    {"UCount", {"--u-count", "x"}, 1, "Invalid number of U-element parameters"},
};
INSTANTIATE_TEST_SUITE_P(Table, QuorvFitFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A U-parameter count below 1 is an integer: the formula check answers it, as in simulate.
TEST(QuorvFit, AUCountBelowOneIsAMisfit)
{
    // Setting --u-count to 0 passes option parsing as an integer and is rejected when the circuit
    // formula is checked.
    const CliResult r =
        runQuorv({"fit", sourcePath("examples/voigt_rc.txt"), "--circuit", "R*0-U-1-1*", "--u-count", "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Parser error: number of parameters misfit in U[0]\n");
}

TEST(QuorvFit, TooFewPointsZeroFrequenciesAndUnreadableFilesFail)
{
    const std::string file = ::testing::TempDir() + "quorv_four_points.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "4\r\n10 1 1000\r\n11 2 100\r\n15 5 10\r\n20 3 1\r\n";
    }
    CliResult r = runQuorv({"fit", file, "--circuit", kVoigtCode});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Number of data points must be > than number of parameters\n");

    // A point of zero frequency is named, as the analyses name it.
    {
        std::ofstream out(file, std::ios::binary);
        // The third point has frequency 0, and the message counts points from 1.
        out << "6\r\n10 1 1000\r\n11 2 100\r\n15 5 0\r\n20 3 1\r\n21 3 0.1\r\n22 3 0.01\r\n";
    }
    r = runQuorv({"fit", file, "--circuit", kVoigtCode});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Point 3 of the spectrum has a frequency of zero or below; the fit needs positive frequencies\n");

    // A prose file is not recognised as any data layout.
    r = runQuorv({"fit", sourcePath("README.md"), "--circuit", kVoigtCode});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Invalid data file"), std::string::npos) << r.err;
}

TEST(QuorvFit, UnreadableLimitIsANoteAndTheFitGoesOn)
{
    // Only the third lower limit is unreadable, so the note names R2 and the fit still ends with
    // exit 0.
    const CliResult r = runQuorv(fitArgs({"--lower", "0,0,low"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Limits error: R2 lower limit\n");
    EXPECT_NE(r.out.find("Statistics of the model:"), std::string::npos);
}

}  // namespace
}  // namespace quorv::test
