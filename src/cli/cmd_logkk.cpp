/*
 * Implements the "logkk" command. It loads one spectrum through loadAnalysisInput, runs the log-KK
 * test on it, writes the residuals file through emitResult to OUT or standard output, and then
 * reports on the error stream how many residuals are undefined.
 */
#include <ostream>
#include <string>
#include <vector>

#include "analyses/log_kk.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "data_file_input.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv logkk FILE [-o OUT] [--import]\n\n"
    "Log-KK test of the spectrum in FILE (any data layout): the logarithm of |Z| is\n"
    "reconstructed from the phase, working from the highest frequency down, and\n"
    "compared with the measured modulus. Writes the \"Save Data\" file: the header\n"
    "\"Freq d|Z|\", then for every point but the highest-frequency one, from high to\n"
    "low frequency, the frequency and (|Z| - reconstructed) * 100 / |Z| in per cent,\n"
    "in the fixed 23-character form, CR LF.\n\n"
    "  -o OUT     write to OUT instead of standard output\n"
    "  --import   read FILE through the instrument importers (see \"quorv import --help\")\n\n"
    "Needs at least three points.\n\n"
    "Example:\n"
    "  quorv logkk measurement.txt -o logkk.txt\n";

int runLogKkCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    // "-o" is the only option with a value, and the import flag is the only bare flag.
    Args args(argv, {"-o"}, {kImportFlag});
    // The loaded spectrum goes straight into runLogKk without being stored. Input errors surface
    // from loadAnalysisInput before any output.
    const LogKkResult result = runLogKk(loadAnalysisInput(args, "logkk", err));
    emitResult(args, out, logKkSaveData(result));
    // The note follows the residuals, so it is printed only after emitResult has returned.
    noteUndefinedResiduals(err, result.undefinedResiduals);
    return kExitOk;
}

const bool registered = registerCommand({"logkk", "log-KK test (residuals file)", kHelp, runLogKkCommand});

}  // namespace
}  // namespace quorv::cli
