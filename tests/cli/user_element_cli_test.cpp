/*
 * Checks the user-defined U element through one-point simulations at w = 100 rad/s of a resistor
 * in series with it. The --u-count, --rez and --imz options set its parameter count and formulas.
 * The results are read back from standard output and compared with values worked out by hand, and
 * a table of bad counts and formulas must each fail with exit code 1 and its message.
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

// One point at w = 100 rad/s (f = 100 / 2 pi Hz) of a resistor in series with the
// user-defined element; the values are R1, then UP1, UP2, ...
CliResult simulateAt100(const std::vector<std::string>& userOptions, const std::string& values)
{
    const std::string f = "15.915494309189533";
    std::vector<std::string> args{"simulate", "--circuit", "R*0-U-1-1*", "--values", values, "--from", f,
                                  "--to",     f,           "--points",   "1"};
    args.insert(args.end(), userOptions.begin(), userOptions.end());
    return runQuorv(args);
}

// The Z' and -Z'' of the single point written.
std::pair<double, double> impedanceOf(const std::string& out)
{
    std::istringstream in(out);
    int count = 0;
    // The NAN starting values stay if the output holds no numbers, so a failed run cannot pass as
    // a zero impedance.
    double re = NAN, negIm = NAN;
    in >> count >> re >> negIm;
    return {re, negIm};
}

TEST(QuorvSimulateUserElement, DefaultFormulasAreAResistor)
{
    // R1 = 10 and UP1 = 5 add up to 15, with no imaginary part.
    CliResult r = simulateAt100({}, "10,5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_DOUBLE_EQ(impedanceOf(r.out).first, 15.0);
    EXPECT_DOUBLE_EQ(impedanceOf(r.out).second, 0.0);
}

TEST(QuorvSimulateUserElement, EvaluatesThePreprocessedFormulas)
{
    // "p1" becomes P1; "-P2" becomes -1*P2, so -P2^2 is -(P2^2); exp and pi pass.
    CliResult r = simulateAt100({"--u-count", "2", "--rez", "p1*w^0.5", "--imz", "-P2^2+exp(0)*pi-pi"}, "1,2,3");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NEAR(impedanceOf(r.out).first, 1 + 2 * 10.0, 1e-12);
    EXPECT_NEAR(impedanceOf(r.out).second, -9.0, 1e-12);
}

struct Failure {
    const char* name;
    std::vector<std::string> options;
    const char* values;
    const char* message;
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class QuorvSimulateUserElementFailure : public testing::TestWithParam<Failure> {};

TEST_P(QuorvSimulateUserElementFailure, PrintsTheMessage)
{
    CliResult r = simulateAt100(GetParam().options, GetParam().values);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // Nothing reaches standard output when the formulas fail.
    EXPECT_EQ(r.out, "");
}

// The count is checked before the formulas, so in CountBeforeMisfit the bad count is reported
// rather than P7. The two misfit cases pass three values, R1 and two parameters, yet their
// formulas use only P1 or name P12.
const Failure kFailures[] = {
    {"CountNotAnInteger", {"--u-count", "two"}, "1,1", "Invalid number of U-element parameters"},
    {"CountBeforeMisfit", {"--u-count", "two", "--rez", "P7"}, "1,1", "Invalid number of U-element parameters"},
    {"UnusedParameter",
     {"--u-count", "2", "--rez", "P1"},
     "1,1,1",
     "Parser error: number of parameters misfit in U[2]"},
    {"ParameterBeyondCount",
     {"--u-count", "2", "--rez", "P1+P12", "--imz", "P2"},
     "1,1,1",
     "Parser error: number of parameters misfit in U[2]"},
    {"FormulaError",
     {"--rez", "ln(P1-P1)"},
     "1,1",
     "Error in calculations of U impedance. Possible syntax error in the definition of U1\n"
     "or initial values are far from optimum. Please, check syntax, number of parameters, initial values"},
    {"UnbalancedParentheses", {"--rez", "(P1*w"}, "1,1", "Error in calculations of U impedance."},
    {"InvalidOperation", {"--rez", "arcsn(P1)"}, "1,2", "Invalid floating point operation"},
};
INSTANTIATE_TEST_SUITE_P(Table, QuorvSimulateUserElementFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorv::test
