/*
 * Implements "multiply". It requires --by, loads the spectrum, scales Z' and -Z'' in place by the
 * parsed factor and writes the result in the spectrum-file layout.
 */
#include <ostream>
#include <string>
#include <vector>

#include "analyses/impedance_arithmetic.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "files/data_writer.h"
#include "text/number_parse.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv multiply FILE --by C [-o OUT]\n\n"
    "Multiplies Z' and -Z'' of every point of the spectrum in FILE (any data layout)\n"
    "by the constant C, for instance an electrode area, and writes the result in\n"
    "the spectrum-file layout (the point count, then \"Z' -Z'' f\" per point, CR LF).\n\n"
    "  --by C   the factor\n"
    "  -o OUT   write to OUT instead of standard output\n\n"
    "Example:\n"
    "  quorv multiply measurement.txt --by 0.785 -o per_area.txt\n";

int runMultiply(const std::vector<std::string>& argv, std::ostream& out, std::ostream&)
{
    Args args(argv, {"--by", "-o"}, {});
    const auto by = args.value("--by");
    // Only the presence of --by is checked before loading. Its number is parsed after the file has
    // been read, so a non-numeric factor fails with an Error, not a UsageError.
    if (!by) throw UsageError("--by is required");
    MeasuredSpectrum spectrum = loadAnalysisInput(args, "multiply");
    const auto factor = parseReal(*by);
    if (!factor) throw Error(kInvalidNumericInputMessage);
    // The spectrum is changed in place, which is why it is not const. For example, with --by 2 a
    // point (3, 4) becomes (6, 8).
    multiplySpectrum(spectrum, *factor);
    emitResult(args, out, measuredSpectrumText(spectrum));
    return kExitOk;
}

const bool registered = registerCommand({"multiply", "multiply a spectrum by a constant", kHelp, runMultiply});

}  // namespace
}  // namespace quorv::cli
