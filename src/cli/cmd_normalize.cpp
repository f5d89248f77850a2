/*
 * Implements "normalize". It loads the spectrum, divides it in place by its largest modulus
 * through normaliseByMaxModulus and writes it back in the spectrum-file layout.
 */
#include <ostream>
#include <string>
#include <vector>

#include "analyses/impedance_arithmetic.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "files/data_writer.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv normalize FILE [-o OUT]\n\n"
    "Divides Z' and -Z'' of every point of the spectrum in FILE (any data layout)\n"
    "by the largest modulus |Z| of the spectrum, so that the largest becomes 1, and\n"
    "writes the result in the spectrum-file layout (the point count, then\n"
    "\"Z' -Z'' f\" per point, CR LF).\n\n"
    "  -o OUT   write to OUT instead of standard output\n\n"
    "Example:\n"
    "  quorv normalize measurement.txt -o normalised.txt\n";

int runNormalize(const std::vector<std::string>& argv, std::ostream& out, std::ostream&)
{
    // Only -o takes a value and no flags are declared. err is unused because loadAnalysisInput is
    // called without it.
    Args args(argv, {"-o"}, {});
    MeasuredSpectrum spectrum = loadAnalysisInput(args, "normalize");
    // Worked example: a point (3, 4) in a spectrum whose largest |Z| is 10 becomes (0.3, 0.4).
    normaliseByMaxModulus(spectrum);
    emitResult(args, out, measuredSpectrumText(spectrum));
    return kExitOk;
}

const bool registered = registerCommand({"normalize", "normalise a spectrum by its largest |Z|", kHelp, runNormalize});

}  // namespace
}  // namespace quorv::cli
