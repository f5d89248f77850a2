/*
 * Implements the drt command. It turns the options into DrtOptions, loads the single data file and
 * runs the distribution-of-relaxation-times analysis. It then prints the gamma grid, the peak
 * table or a JSON object. Option errors are raised before the file is read. The JSON builder
 * converts angular frequencies to hertz and renders every number through jsonNumber.
 */
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/drt.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "support/constants.h"
#include "text/json_text.h"
#include "text/number_parse.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv drt FILE [--lambda X|auto] [--mode real|imag|combined] [--inductance]\n"
    "                      [-o OUT] [--peaks] [--json]\n\n"
    "Distribution of relaxation times of the spectrum in FILE (any data layout):\n"
    "Z = R_inf + i w L + integral gamma(ln tau) / (1 + i w tau) d ln tau, with gamma\n"
    "a sum of Gaussians on ln tau, found by non-negative least squares with a\n"
    "penalty lambda on the curvature of gamma. Every point is weighted by 1/|Z|.\n\n"
    "Writes gamma on a grid of 300 time constants spaced evenly in ln tau: the\n"
    "header \"Tau Freq Gamma\", then per line tau (s), f = 1/(2 pi tau) (Hz) and\n"
    "gamma (Ohm) in the fixed 23-character form, CR LF.\n\n"
    "  --lambda X|auto  regularisation parameter, a positive number, or auto\n"
    "                   (default): chosen by generalised cross-validation\n"
    "  --mode M         fit the real part, the imaginary part or both (default\n"
    "                   combined); a real-part fit takes L, an imaginary-part fit\n"
    "                   R_inf from the other part afterwards\n"
    "  --inductance     fit a series inductance L as well\n"
    "  --peaks          print the peaks instead: the header \"Tau Freq Gamma R\",\n"
    "                   then per peak its tau, frequency, height and resistance\n"
    "                   (the area under gamma between the neighbouring minima)\n"
    "  --json           print one JSON object (lambda, R_inf, L, pseudo chi-square,\n"
    "                   peaks, fitted spectrum, residuals in per cent of |Z|, gamma)\n"
    "  -o OUT           write the gamma file to OUT; --peaks or --json then still\n"
    "                   print to standard output\n\n"
    "Example:\n"
    "  quorv drt measurement.txt --mode combined -o drt.txt --peaks\n";

DrtMode modeOf(const Args& args)
{
    // Without --mode the combined fit is used; any other text is a usage error.
    const std::string mode = args.valueOr("--mode", "combined");
    if (mode == "real") return DrtMode::Real;
    if (mode == "imag") return DrtMode::Imaginary;
    if (mode == "combined") return DrtMode::Combined;
    throw UsageError("--mode must be real, imag or combined, not " + mode);
}

const char* modeName(DrtMode mode)
{
    // This is the inverse of modeOf and gives the mode names written to the JSON object.
    return mode == DrtMode::Real ? "real" : mode == DrtMode::Imaginary ? "imag" : "combined";
}

DrtOptions optionsOf(const Args& args)
{
    DrtOptions options;
    options.mode = modeOf(args);
    options.inductance = args.has("--inductance");
    const std::string lambda = args.valueOr("--lambda", "auto");
    // With auto, the DrtOptions default for lambda is left untouched.
    if (lambda != "auto") {
        const auto value = parseReal(lambda);
        // The negated comparison rejects NaN, which fails every comparison, as well as zero and
        // negative values.
        if (!value || !(*value > 0.0)) throw UsageError("--lambda must be a positive number or auto, not " + lambda);
        options.lambda = *value;
    }
    return options;
}

// JSON has no NaN or infinity: such a value is null.
std::string jsonArray(const std::vector<double>& values)
{
    std::string text = "[";
    // Items are separated by ", ", so an empty vector gives "[]".
    for (size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + jsonNumber(values[i]);
    return text + "]";
}

std::string drtJson(const DrtResult& r, const MeasuredSpectrum& spectrum)
{
    std::ostringstream out;
    // The scalars come first, then the peaks, then the fitted spectrum and residuals, and the tau
    // and gamma distribution last.
    out << "{\"mode\": \"" << modeName(r.mode) << "\", \"lambda\": " << jsonNumber(r.lambda)
        << ", \"lambda_automatic\": " << (r.lambdaAutomatic ? "true" : "false")
        << ", \"ohmic_resistance\": " << jsonNumber(r.ohmicResistance)
        << ", \"inductance\": " << jsonNumber(r.inductance)
        << ", \"pseudo_chi_square\": " << jsonNumber(r.pseudoChiSquare) << ", \"peaks\": [";
    for (size_t k = 0; k < r.peaks.size(); ++k) {
        const DrtPeak& p = r.peaks[k];
        out << (k ? ", " : "") << "{\"tau\": " << jsonNumber(p.tau) << ", \"frequency\": " << jsonNumber(p.frequency)
            << ", \"height\": " << jsonNumber(p.height) << ", \"resistance\": " << jsonNumber(p.resistance) << '}';
    }
    std::vector<double> frequency;
    // The spectrum stores angular frequencies; each is converted so that the JSON frequency list
    // is in hertz.
    for (double w : spectrum.omega) frequency.push_back(hertzFrequency(w));
    out << "], \"spectrum\": {\"frequency\": " << jsonArray(frequency) << ", \"fitted_re\": " << jsonArray(r.fitted.re)
        << ", \"fitted_neg_im\": " << jsonArray(r.fitted.negIm)
        << ", \"residual_re_percent\": " << jsonArray(r.residualRe)
        << ", \"residual_im_percent\": " << jsonArray(r.residualIm)
        << "}, \"distribution\": {\"tau\": " << jsonArray(r.tau) << ", \"gamma\": " << jsonArray(r.gamma) << "}}\n";
    return out.str();
}

// Standard error goes unused because this command prints no notes.
int runDrtCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream&)
{
    Args args(argv, {"--lambda", "--mode", "-o"}, {"--peaks", "--json", "--inductance"});
    const DrtOptions options = optionsOf(args);
    const MeasuredSpectrum spectrum = loadAnalysisInput(args, "drt");
    const DrtResult result = runDrt(spectrum, options);
    const bool toFile = args.value("-o").has_value();
    // The gamma file is produced when -o names a file, or when neither --peaks nor --json asks for
    // another output. Without -o, --peaks or --json replace the gamma data on standard output
    // rather than follow it.
    if (toFile || (!args.has("--peaks") && !args.has("--json"))) emitResult(args, out, drtSaveData(result));
    // With both --peaks and --json, the peak table comes before the JSON object on standard
    // output.
    if (args.has("--peaks")) out << drtPeaksData(result);
    if (args.has("--json")) out << drtJson(result, spectrum);
    return kExitOk;
}

const bool registered =
    registerCommand({"drt", "distribution of relaxation times (gamma file, peaks)", kHelp, runDrtCommand});

}  // namespace
}  // namespace quorv::cli
