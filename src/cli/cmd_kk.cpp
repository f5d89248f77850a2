/*
 * Implements the "kk" command, which runs a Kramers-Kronig test on one spectrum and writes a
 * residuals file through emitResult. By default the linear test runs with the --ratio value, while
 * a TerminalProgress polls it on the error stream, and any undefined residuals are noted
 * afterwards. With --complex, runComplex fills ComplexKkOptions from --m, --c and --capacitance,
 * writes residuals in the same column layout, and reports M, mu and the pseudo chi-square on the
 * error stream. In both cases the spectrum is loaded before the branch.
 */
#include <ostream>
#include <string>
#include <vector>

#include "analyses/complex_kk.h"
#include "analyses/linear_kk.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "data_file_input.h"
#include "text/number_format.h"
#include "terminal_progress.h"
#include "text/number_parse.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv kk FILE [--ratio R] [-o OUT] [--import]\n"
    "       quorv kk FILE --complex [--m M] [--c C] [--capacitance] [-o OUT] [--import]\n\n"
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
    "and a note says how many there are. On a terminal a progress bar shows on\n"
    "standard error while the test runs. A test whose arrays would need more than\n"
    "half of the physical memory is refused with the size it would need.\n\n"
    "--complex runs the complex variant instead: a series resistance, a series\n"
    "inductance (and with --capacitance a series capacitance) and M Voigt elements,\n"
    "tau spread logarithmically from 1/omega_max to 1/omega_min, fitted to the real\n"
    "and imaginary parts together with weights 1/|Z|, so that a drift one part alone\n"
    "would absorb shows. M is --m, or the smallest M whose mu = 1 - sum|R_k<0| /\n"
    "sum|R_k>=0| is at most C (--c, default 0.85) once the pseudo chi-square has\n"
    "levelled off. Writes the header \"Freq dIm dRe\", then per point the frequency and\n"
    "the residuals (measured - fitted) * 100 / |Z| in per cent; M, mu and the pseudo\n"
    "chi-square go to standard error.\n\n"
    "Example:\n"
    "  quorv kk measurement.txt --ratio 0.7 -o residuals.txt\n";

// The residuals file of the complex test, in the layout of the separate fits' file.
std::string complexKkData(const ComplexKkResult& r)
{
    // The header matches the linear test's file, and each line ends in CR LF like the other saved
    // files.
    std::string text = "Freq dIm dRe\r\n";
    // The loop runs over the frequencies and reads deltaIm and deltaRe at the same index, so both
    // must be at least as long as frequency. The imaginary residual comes before the real one, as
    // the header says.
    for (std::size_t i = 0; i < r.frequency.size(); ++i)
        text += formatFixed23(r.frequency[i]) + " " + formatFixed23(r.deltaIm[i]) + " " + formatFixed23(r.deltaRe[i]) +
                "\r\n";
    return text;
}

int runComplex(const Args& args, const MeasuredSpectrum& spectrum, std::ostream& out, std::ostream& err)
{
    ComplexKkOptions options;
    // --m must be an integer from 1 to 1000000. The upper bound also keeps the cast to int in
    // range. Without --m, options.elements keeps its default.
    if (const auto m = args.value("--m")) {
        const std::optional<long long> count = parseInteger(*m);
        if (!count || *count < 1 || *count > 1000000) throw Error("Invalid number of Voigt elements: " + *m);
        options.elements = static_cast<int>(*count);
    }
    // --c is accepted as any parsable real. No range check is made here.
    if (const auto c = args.value("--c")) {
        const std::optional<double> criterion = parseReal(*c);
        if (!criterion) throw Error("Invalid mu criterion: " + *c);
        options.criterion = *criterion;
    }
    options.seriesCapacitance = args.has("--capacitance");
    const ComplexKkResult result = runComplexKk(spectrum, options);
    emitResult(args, out, complexKkData(result));
    // The summary goes to err after the residuals are emitted, so it never mixes with a file sent
    // to standard output.
    err << "M = " << result.elements << ", mu = " << formatShort(result.mu)
        << ", pseudo chi-square = " << formatShort(result.pseudoChiSquare) << "\n";
    return kExitOk;
}

int runKk(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    // "--ratio", "-o", "--m" and "--c" take values. The import flag, "--complex" and
    // "--capacitance" are bare flags.
    Args args(argv, {"--ratio", "-o", "--m", "--c"}, {kImportFlag, "--complex", "--capacitance"});
    // Loading comes first, so both variants read the same input and report load failures the same
    // way.
    const MeasuredSpectrum spectrum = loadAnalysisInput(args, "kk", err);
    if (args.has("--complex")) return runComplex(args, spectrum, out, err);
    // Without --ratio, the default text goes through the same parser as a user's value, so both
    // follow one range rule.
    const auto ratio = parseKkRatio(args.valueOr("--ratio", kDefaultKkRatioText));
    if (!ratio) throw Error(kInvalidKkRatioMessage);
    LinearKkResult result;
    {
        TerminalProgress progress(err);
        result = runLinearKk(spectrum, *ratio, progress.poll());
    }
    emitResult(args, out, linearKkSaveData(result));
    // Measured components of exactly 0 have no relative residual, and their count is reported on
    // err.
    noteUndefinedResiduals(err, result.undefinedResiduals);
    return kExitOk;
}

const bool registered = registerCommand({"kk", "linear Kramers-Kronig test (residuals file)", kHelp, runKk});

}  // namespace
}  // namespace quorv::cli
