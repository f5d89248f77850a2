/*
 * Implements the "lom" subcommand. chartOf validates --chart, then the spectrum is loaded (through
 * the instrument importers with --import) and the bin width is parsed. runLom analyses the
 * spectrum, and lomSaveData renders only the chart chosen. emitResult writes that text to standard
 * output or to -o. The command is added to the registry during static initialisation through the
 * registered constant.
 */
#include <ostream>
#include <string>
#include <vector>

#include "analyses/lom.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "data_file_input.h"
#include "text/number_parse.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv lom FILE [--increment X] [--chart 1|2|3|4] [-o OUT] [--import]\n\n"
    "LOM analysis of the spectrum in FILE (any data layout): every point is\n"
    "described by a local Voigt element (Rk parallel to Ck, Tk = Rk*Ck) from the\n"
    "local derivatives of the measured spectrum. Writes the \"Save Data\" file of\n"
    "one chart, one line per bin in the fixed 23-character form, CR LF:\n"
    "  1  \"Log(Tk) counts\"  histogram of log10 Tk (bin centre, count)\n"
    "  2  \"Log(Rk) counts\"  histogram of log10 Rk\n"
    "  3  \"Log(Ck) counts\"  histogram of log10 Ck\n"
    "  4  \"Log(Tk) counts Log(Rk) counts Log(Ck) counts\"  the slope histograms\n"
    "     of Tk, Rk and Ck (the Ck positions mirrored as 1 - c)\n\n"
    "  --increment X   bin width of log10 values, 0.001 <= X <= 2 (default 0.1);\n"
    "                  the slope bins are X / 4.5 wide\n"
    "  --chart N       which chart to write (default 1)\n"
    "  -o OUT          write to OUT instead of standard output\n"
    "  --import        read FILE through the instrument importers (see \"quorv import --help\")\n\n"
    "Points whose local parameter is not positive or cannot be formed are left out.\n\n"
    "Example:\n"
    "  quorv lom measurement.txt --increment 0.05 --chart 4 -o slopes.txt\n";

// Turns --chart into a LomChart. A missing option counts as 1, matching the help's default.
LomChart chartOf(const Args& args)
{
    const auto n = parseInteger(args.valueOr("--chart", "1"));
    // A non-number (empty optional) and an out-of-range number both end here. For example "--chart
    // two" and "--chart 5" raise the same usage error.
    if (!n || *n < 1 || *n > 4) throw UsageError("--chart must be 1, 2, 3 or 4");
    // Only the values 1 to 4 reach this cast.
    return static_cast<LomChart>(*n);
}

int runLomCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    Args args(argv, {"--increment", "--chart", "-o"}, {kImportFlag});
    // The chart is checked before the file is read, so a bad --chart fails as a usage error
    // without the input being opened.
    const LomChart chart = chartOf(args);
    const MeasuredSpectrum spectrum = loadAnalysisInput(args, "lom", err);
    // The default is passed as text, so an absent --increment goes through the same parser and
    // checks as a typed one.
    const auto increment = parseLomIncrement(args.valueOr("--increment", kDefaultLomIncrementText));
    // An unparsable or rejected increment raises a plain Error rather than a UsageError.
    if (!increment) throw Error(kInvalidIncrementMessage);
    emitResult(args, out, lomSaveData(runLom(spectrum, *increment), chart));
    return kExitOk;
}

// Initialising this namespace-scope constant calls registerCommand before main runs; the bool
// itself is never read.
const bool registered = registerCommand({"lom", "LOM analysis (histogram files)", kHelp, runLomCommand});

}  // namespace
}  // namespace quorv::cli
