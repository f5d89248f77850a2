#include <ostream>
#include <string>
#include <vector>

#include "analyses/linear_kk.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "spectrum_input.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv kk FILE [--ratio R] [-o OUT] [--import]\n\n"
    "Linear Kramers-Kronig test of the spectrum in FILE (any data layout). The\n"
    "spectrum is fitted by M = round(N * R) series Voigt elements whose time\n"
    "constants are spread logarithmically over the measured frequencies, the real\n"
    "and the imaginary part separately, by SVD least squares. Writes the residuals\n"
    "file of \"Save Data\": the header \"Freq dIm dRe\", then per point in data order\n"
    "the frequency and the residuals (fitted - measured) * 100 / |measured| in per\n"
    "cent, in the fixed 23-character form, CR LF.\n\n"
    "  --ratio R   time constants per data point, 0 < R <= 1 (default 0.5; the\n"
    "              window offers 0.3 ... 1)\n"
    "  -o OUT      write to OUT instead of standard output\n"
    "  --import    read FILE through the instrument importers (see \"quorv import --help\")\n\n"
    "A measured component of exactly 0 has no relative residual: it is written as 0\n"
    "and a note says how many there are.\n\n"
    "Example:\n"
    "  quorv kk measurement.txt --ratio 0.7 -o residuals.txt\n";

int runKk(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    Args args(argv, {"--ratio", "-o"}, {kImportFlag});
    const MeasuredSpectrum spectrum = loadAnalysisInput(args, "kk", err);
    const auto ratio = parseKkRatio(args.valueOr("--ratio", kDefaultKkRatioText));
    if (!ratio) throw Error(kInvalidKkRatioMessage);
    const LinearKkResult result = runLinearKk(spectrum, *ratio);
    emitResult(args, out, linearKkSaveData(result));
    noteUndefinedResiduals(err, result.undefinedResiduals);
    return kExitOk;
}

const bool registered = registerCommand({"kk", "linear Kramers-Kronig test (residuals file)", kHelp, runKk});

}  // namespace
}  // namespace quorv::cli
