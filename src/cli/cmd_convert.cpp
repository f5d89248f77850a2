#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "files/data_reader.h"
#include "files/data_writer.h"
#include "files/text_file.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv convert IN OUT [--dfr]\n\n"
    "Reads IN in any of the five data layouts (see \"quorv info --help\") and writes\n"
    "it to OUT in the spectrum-file layout, as \"Save Spectrum\" does: the point count,\n"
    "then one \"Z' -Z'' f\" line per point in file order, CR LF. OUT is replaced.\n"
    "An unreadable IN prints \"Invalid data file\" with the failing line and exits 1\n"
    "without creating OUT.\n\n"
    "  --dfr   read IN as \"Import...\" reads an Autolab 4.9 .dfr file\n\n"
    "Example:\n"
    "  quorv convert measurement.z measurement.txt\n";

int runConvert(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    Args args(argv, {}, {"--dfr"});
    if (args.positional().size() != 2) throw UsageError("convert needs IN and OUT");
    const std::string& in = args.positional()[0];
    const std::string& target = args.positional()[1];
    DataReadResult r = args.has("--dfr") ? readDfrFile(in) : readDataFile(in);
    if (!r.ok) {
        err << kInvalidDataFile << ": " << r.failure << '\n';
        return kExitFailure;
    }
    writeTextFile(target, measuredSpectrumText(r.spectrum));
    out << "wrote " << r.spectrum.size() << " points to " << target << '\n';
    return kExitOk;
}

const bool registered = registerCommand(
    {"convert", "convert a data file of any layout to the spectrum-file layout", kHelp, runConvert});

}  // namespace
}  // namespace quorv::cli
