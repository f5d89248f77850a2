/*
 * Implements the convert command. It reads IN once, then takes either the measured spectrum of a
 * recognised project or the result of the plain or .dfr data reader. It writes that spectrum in
 * the spectrum-file layout to OUT. A reader failure is reported and returns exit code 1 before OUT
 * is touched.
 */
#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "files/data_reader.h"
#include "files/data_writer.h"
#include "files/text_file.h"
#include "input_file.h"

namespace quorv::cli {
namespace {

const std::string kHelp = std::string(
                              "Usage: quorv convert IN OUT [--dfr]\n\n"
                              "Reads IN in any of the five data layouts (see \"quorv info --help\") and writes\n"
                              "it to OUT in the spectrum-file layout, as \"Save Spectrum\" does: the point count,\n"
                              "then one \"Z' -Z'' f\" line per point in file order, CR LF. For a project file IN\n"
                              "it writes the project's measured spectrum (the whole one, when the last fit was\n"
                              "made on a fragment). OUT is replaced only once it is completely written.\n"
                              "An unreadable IN prints \"Invalid data file\" with the failing line and exits 1\n"
                              "without creating OUT.\n\n") +
                          kProjectRecognitionHelp +
                          "\n"
                          "  --dfr   read IN as \"Import...\" reads an Autolab 4.9 .dfr file\n\n"
                          "Example:\n"
                          "  quorv convert measurement.z measurement.txt\n";

int runConvert(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    Args args(argv, {}, {"--dfr"});
    if (args.positional().size() != 2) throw UsageError("convert needs IN and OUT");
    const std::string& target = args.positional()[1];
    const InputFile file = readInputFile(args.positional()[0], args.has("--dfr"));
    MeasuredSpectrum spectrum;
    if (file.project) {
        // projectOrThrow raises for an unusable project, so this branch never reaches the failure
        // message below.
        spectrum = projectOrThrow(file).measured;
    } else {
        DataReadResult r = args.has("--dfr") ? readDfrText(file.text) : readDataText(file.text);
        // The failure text names the failing line, and returning here leaves OUT unwritten.
        if (!r.ok) {
            err << kInvalidDataFile << ": " << r.failure << '\n';
            return kExitFailure;
        }
        spectrum = std::move(r.spectrum);
    }
    // The spectrum is written only after reading has succeeded, so a failed read never creates
    // OUT.
    writeTextFile(target, measuredSpectrumText(spectrum));
    // The summary tells a project's measured points apart from a plain data file's points.
    out << "wrote " << spectrum.size() << (file.project ? " measured points of the project" : " points") << " to "
        << target << '\n';
    return kExitOk;
}

const bool registered =
    registerCommand({"convert", "convert a data file of any layout to the spectrum-file layout", kHelp, runConvert});

}  // namespace
}  // namespace quorv::cli
