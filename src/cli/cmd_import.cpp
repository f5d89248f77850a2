/*
 * Implements the "import" command: it reads one instrument or text spectrum file through the
 * shared importers and writes it out in the program's own spectrum-file layout. runImport parses
 * the arguments, calls importSpectrumFile, prints the import notes on the error stream, builds the
 * text with measuredSpectrumText, and sends it to OUT or standard output.
 */
#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "files/data_writer.h"
#include "files/import/importers.h"
#include "files/text_file.h"
#include "data_file_input.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv import FILE [-o OUT]\n\n"
    "Reads a spectrum file written by an instrument or another program and writes it\n"
    "in the spectrum-file layout, as \"Save Spectrum\" does: the point count, then one\n"
    "\"Z' -Z'' f\" line per point in file order, CR LF. What the import noticed (the\n"
    "table read, rows skipped, the sign of the imaginary part, units converted) is\n"
    "printed on standard error, one \"note:\" line each. The formats, tried in order:\n"
    "  Gamry .DTA       the ZCURVE table of an EXPLAIN file, wherever it stands\n"
    "  EC-Lab .mpt      tab-separated named columns, with or without the header block\n"
    "  ZPlot .z         a ZPLOT2 ASCII file, its columns found by name\n"
    "  spectrum file or VERSION8.0   the layouts Quorvane writes and Autolab 4.9 files\n"
    "  delimited text   CSV, TSV, semicolons or blanks, \".\" or \",\" decimals, with a\n"
    "                   header naming the columns (f, Z'/Zre/Re(Z), Z''/-Z''/-Im(Z),\n"
    "                   |Z| and phase; kOhm, mOhm, kHz, MHz converted) or, without\n"
    "                   one, three columns read as f, Z', Z''\n"
    "A file that cannot be imported prints why, naming the line, exits 1 and\n"
    "creates no OUT.\n\n"
    "  -o OUT   write to OUT (replaced) instead of standard output\n\n"
    "Example:\n"
    "  quorv import measurement.DTA -o measurement.txt\n";

int runImport(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    // "-o" is the only option that takes a value, and there are no bare flags, so anything else
    // counts as a positional argument.
    Args args(argv, {"-o"}, {});
    if (args.positional().size() != 1) throw UsageError("import needs exactly one FILE");
    // The import, the notes and the text conversion all run before OUT is touched. Any failure
    // before writeTextFile therefore leaves an existing OUT as it was.
    ImportedSpectrum imported = importSpectrumFile(args.positional().front());
    printImportNotes(err, imported);
    std::string text = measuredSpectrumText(imported.spectrum);
    // With -o, the whole text goes to the named file through writeTextFile. Without it, the text
    // goes to standard output. The notes have already gone to err either way, so they never mix
    // with the data.
    if (auto target = args.value("-o"))
        writeTextFile(*target, text);
    else
        out << text;
    return kExitOk;
}

// Initialising this namespace-scope constant calls registerCommand during static initialisation.
// The value itself is never read.
const bool registered =
    registerCommand({"import", "import an instrument's spectrum file (Gamry, EC-Lab, ZPlot, CSV)", kHelp, runImport});

}  // namespace
}  // namespace quorv::cli
