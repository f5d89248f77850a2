/*
 * Runs the quorv command line tool through runQuorv and checks the output, standard error, exit
 * code and output file of each analysis command: kk in its linear and complex forms, logkk, lom,
 * subtract, multiply and normalize. The fixture writes, for each test, a spectrum built only from
 * Voigt elements at the very time constants that the linear KK test picks for it, so the KK
 * residuals of that spectrum must be at rounding level. Some tests write their own spectrum over
 * the fixture's input file instead. A table of bad arguments drives one parameterized test, in
 * which each case must print its message, write nothing to standard output and create no output
 * file. In the table, malformed command lines expect exit code 2 and bad values exit code 1.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/linear_kk.h"
#include "cli_runner.h"
#include "files/data_reader.h"
#include "files/data_writer.h"
#include "files/text_file.h"
#include "support/constants.h"

namespace quorv::test {
namespace {

// 10 Ohm in series with Voigt elements at the time constants the linear KK test
// chooses at ratio 0.5 for these 31 points (all but the highest, whose real-part
// column the series resistance takes), stored from high to low frequency.
MeasuredSpectrum kkExactSpectrum()
{
    MeasuredSpectrum s;
    const int n = 31;
    // Thirty-one frequencies spaced evenly in log over six decades, from 1e5 Hz at i = 0 down to
    // 1e5 × 1e-6 = 0.1 Hz at i = 30, converted with angularFrequency.
    for (int i = 0; i < n; ++i) s.omega.push_back(angularFrequency(1e5 * std::pow(10.0, -6.0 * i / (n - 1))));
    // The number of time constants comes from the point count and ratio 0.5, as the kk command
    // with --ratio 0.5 will compute it.
    const auto wk = linearKkCharacteristicOmegas(s.omega.front(), s.omega.back(),
                                                 linearKkTimeConstantCount(n, ExactDecimal::of("0.5")));
    for (double w : s.omega) {
        double re = 10.0, y = 0.0;
        // k starts at 1 and so skips wk[0]; each element has R = 20 Ohm, and at w = wk[k] it adds
        // 20 / 2 = 10 to the real part and 20 × 1 / 2 = 10 to -Im.
        for (size_t k = 1; k < wk.size(); ++k) {
            const double x = w / wk[k];
            re += 20.0 / (1.0 + x * x);
            y += 20.0 * x / (1.0 + x * x);
        }
        s.re.push_back(re);
        s.negIm.push_back(y);
    }
    return s;
}

class QuorvAnalyses : public testing::Test {
protected:
    void SetUp() override
    {
        // Parameterized tests have names such as PrintsTheMessageAndWritesNothing/KkRatioText; the
        // slash is replaced so that the name can form a file name in the temporary directory.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        input = testing::TempDir() + "quorv_analyses_" + name + ".txt";
        output = testing::TempDir() + "quorv_analyses_" + name + "_out.txt";
        // Removing an old output file lets the failure tests treat any file at this path as
        // written by the current run.
        std::remove(output.c_str());
        spectrum = kkExactSpectrum();
        writeTextFile(input, measuredSpectrumText(spectrum));
    }

    std::string input;
    std::string output;
    MeasuredSpectrum spectrum;
};

TEST_F(QuorvAnalyses, KkWritesTheResidualsFileWithRoundingLevelResidualsForAnExactSpectrum)
{
    // Without -o the residuals go to standard output.
    CliResult r = runQuorv({"kk", input, "--ratio", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = quorv::test::lines(r.out);
    // One header line plus one line per point.
    ASSERT_EQ(lines.size(), spectrum.size() + 1);
    // The trailing \r is left over because lines() splits at \n while file lines end in CR LF.
    EXPECT_EQ(lines[0], "Freq dIm dRe\r");
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto f = fieldsOf(lines[i]);
        ASSERT_EQ(f.size(), 3u);
        // The first field gives each point's frequency back in hertz, within a relative 1e-12.
        EXPECT_NEAR(f[0], hertzFrequency(spectrum.omega[i - 1]), 1e-12 * f[0]);
        EXPECT_LT(std::fabs(f[1]), 1e-8);
        EXPECT_LT(std::fabs(f[2]), 1e-8);
    }
    CliResult toFile = runQuorv({"kk", input, "--ratio", "0.5", "-o", output});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    // Standard error is no terminal here: no progress bar in logs.
    EXPECT_EQ(toFile.err, "");
    // The file written with -o has the same bytes that were printed before.
    EXPECT_EQ(readTextFile(output), r.out);
}

// On a terminal (a pseudo-terminal from script(1)) the test draws its progress in
// place on standard error and erases the bar at the end.
TEST_F(QuorvAnalyses, KkShowsAProgressBarOnATerminal)
{
    // Skipped where script(1) is missing, since it provides the pseudo-terminal.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
    MeasuredSpectrum longer;
    // 600 points of one arc, 10 Ohm plus 100 Ohm with a time constant of 1e-3 s, from 1e5 Hz down
    // to 0.1 Hz.
    for (int i = 0; i < 600; ++i) {
        const double w = angularFrequency(1e5 * std::pow(10.0, -6.0 * i / 599.0)), x = w * 1e-3;
        longer.omega.push_back(w);
        longer.re.push_back(10.0 + 100.0 / (1.0 + x * x));
        longer.negIm.push_back(100.0 * x / (1.0 + x * x));
    }
    writeTextFile(input, measuredSpectrumText(longer));
    const std::string inner = shellQuote(QUORV_CLI) + " kk " + shellQuote(input) + " -o " + shellQuote(output);
    // script -q runs quietly, -e passes on the exit code of the command, -c gives the command, and
    // /dev/null takes the typescript.
    FILE* pipe = popen(("script -qec " + shellQuote(inner) + " /dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string terminal;
    std::array<char, 4096> buffer;
    // Reads everything the terminal showed until the command ends.
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) terminal.append(buffer.data(), n);
    ASSERT_EQ(pclose(pipe), 0) << terminal;
    // A carriage return before the bar shows that it is redrawn at the start of the line.
    EXPECT_NE(terminal.find("\r[#"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("] 100 %"), std::string::npos) << terminal;
    EXPECT_EQ(lines(readTextFile(output)).size(), longer.size() + 1);
}

TEST_F(QuorvAnalyses, KkOfADriftingSpectrumShowsLargeResiduals)
{
    // One arc of a cell that grows while it is measured (from high to low frequency).
    for (size_t i = 0; i < spectrum.size(); ++i) {
        // The growth factor rises from 1 at the first point to 1 + 0.5 × 30/31, about 1.48, at the
        // last, so the arc changes during the sweep and is no longer consistent with KK.
        const double growth = 1.0 + 0.5 * static_cast<double>(i) / static_cast<double>(spectrum.size());
        const double x = spectrum.omega[i] * 1e-3;
        spectrum.re[i] = growth * (10.0 + 100.0 / (1.0 + x * x));
        spectrum.negIm[i] = growth * 100.0 * x / (1.0 + x * x);
    }
    writeTextFile(input, measuredSpectrumText(spectrum));
    CliResult r = runQuorv({"kk", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    double largest = 0.0;
    const auto lines = quorv::test::lines(r.out);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto f = fieldsOf(lines[i]);
        largest = std::fmax(largest, std::fmax(std::fabs(f[1]), std::fabs(f[2])));
    }
    EXPECT_GT(largest, 0.5);  // against 1e-8 for the spectrum without drift
}

// The complex variant fits the exact spectrum to rounding with a fixed M and says which
// M, mu and pseudo chi-square it used.
TEST_F(QuorvAnalyses, ComplexKkWritesResidualsAndItsChoiceOfM)
{
    // Without --m the complex variant picks M itself and reports its choice on standard error.
    CliResult r = runQuorv({"kk", input, "--complex"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = quorv::test::lines(r.out);
    ASSERT_EQ(rows.size(), spectrum.size() + 1);
    EXPECT_EQ(rows[0], "Freq dIm dRe\r");  // CR LF, as every file line
    EXPECT_NE(r.err.find("M = "), std::string::npos);
    EXPECT_NE(r.err.find("pseudo chi-square = "), std::string::npos);
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto f = fieldsOf(rows[i]);
        // A looser bound than for the linear test: the sum of both residuals must stay below 1.
        EXPECT_LT(std::fabs(f[1]) + std::fabs(f[2]), 1.0);
    }
    CliResult fixed = runQuorv({"kk", input, "--complex", "--m", "5"});
    ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
    // With --m 5 the report begins with the fixed value, followed by a comma.
    EXPECT_NE(fixed.err.find("M = 5,"), std::string::npos);
}

TEST_F(QuorvAnalyses, LogKkWritesOneLineLessThanThePoints)
{
    CliResult r = runQuorv({"logkk", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = quorv::test::lines(r.out);
    // logkk writes a header and n - 1 data lines, so the line count equals the point count.
    ASSERT_EQ(lines.size(), spectrum.size());
    EXPECT_EQ(lines[0], "Freq d|Z|\r");
    EXPECT_EQ(fieldsOf(lines[1]).size(), 2u);
}

TEST_F(QuorvAnalyses, LomWritesEachChart)
{
    // With increment 1 the chart has 19 lines, header included; the default chart has one pair of
    // columns.
    CliResult t = runQuorv({"lom", input, "--increment", "1"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    ASSERT_EQ(lines(t.out).size(), 19u);
    EXPECT_EQ(lines(t.out)[0], "Log(Tk) counts\r");
    CliResult s = runQuorv({"lom", input, "--increment", "1", "--chart", "4"});
    ASSERT_EQ(s.exitCode, 0) << s.err;
    const auto lines = quorv::test::lines(s.out);
    ASSERT_EQ(lines.size(), 19u);
    // Chart 4 shows three pairs, Tk, Rk and Ck, so each data line has 6 fields.
    EXPECT_EQ(lines[0], "Log(Tk) counts Log(Rk) counts Log(Ck) counts\r");
    EXPECT_EQ(fieldsOf(lines[5]).size(), 6u);
}

TEST_F(QuorvAnalyses, SubtractingTheSeriesResistanceMovesTheArcToTheOrigin)
{
    // A 10 Ohm resistor subtracted in series lowers each real part by exactly the series
    // resistance of the fixture spectrum.
    CliResult r = runQuorv({"subtract", input, "--element", "R", "--values", "10", "-o", output});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const MeasuredSpectrum result = loadSpectrumOrThrow(output);
    const MeasuredSpectrum written = loadSpectrumOrThrow(input);
    ASSERT_EQ(result.size(), written.size());
    for (size_t i = 0; i < result.size(); ++i) {
        EXPECT_NEAR(result.re[i], written.re[i] - 10.0, 1e-12);
        // The imaginary part must come back bit for bit, since a series resistor has none.
        EXPECT_EQ(result.negIm[i], written.negIm[i]);
    }
}

// Rs + (C parallel R) subtracted in series from its own spectrum leaves zeros;
// table order is C1, R1, R2.
TEST_F(QuorvAnalyses, SubtractingTheCircuitFromItsOwnSpectrumLeavesZero)
{
    MeasuredSpectrum s;
    for (int i = 0; i < 11; ++i) {
        // Eleven angular frequencies from 1 to 1e5 rad/s in half decades, given directly without
        // conversion.
        const double w = std::pow(10.0, i * 0.5);
        const double x = w * 1e-3;
        s.omega.push_back(w);
        s.re.push_back(10.0 + 100.0 / (1.0 + x * x));
        s.negIm.push_back(100.0 * x / (1.0 + x * x));
    }
    writeTextFile(input, measuredSpectrumText(s));
    // The values follow table order C1, R1, R2: R2 × C1 = 100 × 1e-5 = 1e-3 s, the time constant
    // used in x above, and R1 = 10 Ohm.
    CliResult r = runQuorv({"subtract", input, "--circuit", "R*0-C-1-1*1-R-2-2*", "--values", "1e-5,10,100"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = quorv::test::lines(r.out);
    // A first line plus one line per point.
    ASSERT_EQ(lines.size(), 12u);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto f = fieldsOf(lines[i]);
        EXPECT_NEAR(f[0], 0.0, 1e-10);
        EXPECT_NEAR(f[1], 0.0, 1e-10);
    }
}

TEST_F(QuorvAnalyses, MultiplyAndNormalize)
{
    CliResult m = runQuorv({"multiply", input, "--by", "-2"});
    ASSERT_EQ(m.exitCode, 0) << m.err;
    const auto lines = quorv::test::lines(m.out);
    EXPECT_EQ(lines[0], std::to_string(spectrum.size()) + "\r");
    EXPECT_NEAR(fieldsOf(lines[3])[0], -2.0 * spectrum.re[2], 1e-12);
    CliResult n = runQuorv({"normalize", input, "-o", output});
    ASSERT_EQ(n.exitCode, 0) << n.err;
    const MeasuredSpectrum result = loadSpectrumOrThrow(output);
    double largest = 0.0;
    // After normalize the largest modulus |Z| must be 1.
    for (size_t i = 0; i < result.size(); ++i) largest = std::fmax(largest, std::hypot(result.re[i], result.negIm[i]));
    EXPECT_NEAR(largest, 1.0, 1e-14);
}

// One bad command line: the case name, the arguments, the exit code expected and a text that must
// appear on standard error.
struct Failure {
    const char* name;
    std::vector<std::string> args;  // "IN" stands for the input file
    int exitCode;
    const char* message;
};

// Lets googletest print a case by its name when a check fails.
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class QuorvAnalysesFailure : public QuorvAnalyses, public testing::WithParamInterface<Failure> {};

TEST_P(QuorvAnalysesFailure, PrintsTheMessageAndWritesNothing)
{
    std::vector<std::string> args;
    // Replaces the "IN" placeholder with the fixture's input file.
    for (const std::string& a : GetParam().args) args.push_back(a == "IN" ? input : a);
    // Each case gets -o, so the check below can show that no file was created even where one was
    // asked for.
    args.push_back("-o");
    args.push_back(output);
    CliResult r = runQuorv(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fileExists(output));
}

// Malformed command lines such as a missing file argument, a bad --chart or a wrong --values count
// expect 2; values that cannot be read or used expect 1.
const Failure kFailures[] = {
    {"KkRatioText", {"kk", "IN", "--ratio", "half"}, 1, "Invalid N/M ratio"},
    {"KkRatioRange", {"kk", "IN", "--ratio", "3"}, 1, "Invalid N/M ratio"},
    {"KkNoFile", {"kk"}, 2, "needs exactly one data FILE"},
    {"ComplexKkElements", {"kk", "IN", "--complex", "--m", "0"}, 1, "Invalid number of Voigt elements"},
    {"ComplexKkCriterion", {"kk", "IN", "--complex", "--c", "2"}, 1, "mu criterion"},
    {"KkMissingFile", {"kk", "no_such_file.txt"}, 1, "no_such_file.txt"},
    {"LomIncrement", {"lom", "IN", "--increment", "0"}, 1, "Invalid increment"},
    {"LomIncrementText", {"lom", "IN", "--increment", "fine"}, 1, "Invalid increment"},
    {"LomChart", {"lom", "IN", "--chart", "5"}, 2, "--chart must be 1, 2, 3 or 4"},
    {"SubtractValue", {"subtract", "IN", "--element", "R", "--values", "ten"}, 1, "Invalid numeric input"},
    {"SubtractValueCount", {"subtract", "IN", "--element", "CPE", "--values", "1e-5"}, 2, "--values needs 2"},
    {"SubtractUnknownElement", {"subtract", "IN", "--element", "X", "--values", "1"}, 2, "unknown element"},
    {"SubtractZeroCapacitance", {"subtract", "IN", "--element", "C", "--values", "0"}, 1, "infinite"},
    {"SubtractZeroResistanceInParallel",
     {"subtract", "IN", "--element", "R", "--values", "0", "--parallel"},
     1,
     "zero"},
    {"SubtractBothModes",
     {"subtract", "IN", "--element", "R", "--circuit", "R*0-C-1-1*", "--values", "1"},
     2,
     "either --element or --circuit"},
    {"SubtractCircuitValue",
     {"subtract", "IN", "--circuit", "R*0-C-1-1*", "--values", "1e-5,x"},
     1,
     "Parameters error"},
    {"MultiplyFactor", {"multiply", "IN", "--by", "two"}, 1, "Invalid numeric input"},
    {"MultiplyMissingFactor", {"multiply", "IN"}, 2, "--by is required"},
};
// Each instance is named after its case, so the names in the table must stay unique.
INSTANTIATE_TEST_SUITE_P(Table, QuorvAnalysesFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuorvAnalysesHelp, EveryCommandHasHelpWithAnExample)
{
    // Each command's help must exit with 0 and show an example on standard output.
    for (const char* command : {"kk", "logkk", "lom", "subtract", "multiply", "normalize"}) {
        CliResult r = runQuorv({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_NE(r.out.find("Example"), std::string::npos) << command;
    }
}

}  // namespace
}  // namespace quorv::test
