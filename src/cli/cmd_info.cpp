#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "files/data_reader.h"
#include "files/import/importers.h"
#include "spectrum_input.h"
#include "support/constants.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv info FILE [--dfr | --import]\n\n"
    "Reads a spectrum data file as \"Open Data File\" does and prints the layout its\n"
    "first line selects, the number of points and the frequency range. The layouts:\n"
    "  spectrum file    the point count, then \"Z' -Z'' f\" per line (what Quorvane writes)\n"
    "  VERSION8.0       Autolab 4.9, nine lines per point\n"
    "  headed columns   a first line starting with \"f\", then \"f Z' Z''\" per line\n"
    "  ZPLOT2 ASCII     a comment block with \"Data Points:\" and \"End Comments\"\n"
    "  EXPLAIN          the ZCURVE table of a Gamry file\n"
    "An unreadable file prints \"Invalid data file\" with the failing line and exits 1;\n"
    "a file that ends before the points it announces loads the points it holds and\n"
    "says so on standard error.\n\n"
    "  --dfr      read FILE as \"Import...\" reads an Autolab 4.9 .dfr file\n"
    "  --import   read FILE through the instrument importers and print the format\n"
    "             found instead of the layout; the notes go to standard error\n\n"
    "Example:\n"
    "  quorv info examples/voigt_rc.txt\n";

void printFrequencyRange(std::ostream& out, const MeasuredSpectrum& s)
{
    if (s.empty()) {
        out << "frequency range: none\n";
        return;
    }
    auto [low, high] = std::minmax_element(s.omega.begin(), s.omega.end());
    out << std::setprecision(10) << "frequency range: " << hertzFrequency(*low) << " Hz to "
        << hertzFrequency(*high) << " Hz\n";
}

int runInfo(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    Args args(argv, {}, {"--dfr", kImportFlag});
    if (args.positional().size() != 1) throw UsageError("info needs exactly one FILE");
    const std::string& path = args.positional().front();
    if (args.has("--dfr") && args.has(kImportFlag)) throw UsageError("--dfr and --import exclude each other");
    if (args.has(kImportFlag)) {
        ImportedSpectrum imported = importSpectrumFile(path);
        printImportNotes(err, imported);
        out << "format: " << imported.format << "\npoints: " << imported.spectrum.size() << '\n';
        printFrequencyRange(out, imported.spectrum);
        return kExitOk;
    }
    DataReadResult r = args.has("--dfr") ? readDfrFile(path) : readDataFile(path);
    if (!r.ok) {
        err << kInvalidDataFile << ": " << r.failure << '\n';
        return kExitFailure;
    }
    if (!r.note.empty()) err << r.note << '\n';
    out << "layout: " << (args.has("--dfr") ? ".dfr import" : layoutEntry(r.layout).name) << '\n'
        << "points: " << r.spectrum.size() << '\n';
    printFrequencyRange(out, r.spectrum);
    return kExitOk;
}

const bool registered = registerCommand(
    {"info", "show the layout, point count and frequency range of a data file", kHelp, runInfo});

}  // namespace
}  // namespace quorv::cli
