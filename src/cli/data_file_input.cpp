/*
 * Reads a FILE argument either as "Open Data File" does or through the instrument importers. The
 * importer path reports the point count, the detected format and each note to err.
 */
#include "data_file_input.h"

#include <ostream>

#include "files/data_reader.h"
#include "files/import/importers.h"

namespace quorv::cli {

void printImportNotes(std::ostream& err, const ImportedSpectrum& imported)
{
    err << "imported " << imported.spectrum.size() << " points as " << imported.format << '\n';
    for (const std::string& note : imported.notes) err << "note: " << note << '\n';
}

// The --import flag decides which reader is used.
MeasuredSpectrum readSpectrumArgument(const Args& args, const std::string& path, std::ostream& err)
{
    // Without --import, the spectrum loader reports failure by throwing, and no notes are printed.
    if (!args.has(kImportFlag)) return loadSpectrumOrThrow(path);
    ImportedSpectrum imported = importSpectrumFile(path);
    printImportNotes(err, imported);
    // Moves the spectrum out of the local ImportedSpectrum instead of copying it.
    return std::move(imported.spectrum);
}

}  // namespace quorv::cli
