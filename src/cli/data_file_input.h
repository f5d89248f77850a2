#pragma once

#include <iosfwd>
#include <string>

#include "args.h"
#include "files/import/import_result.h"

namespace quorv::cli {

// The flag of the commands that read a data file: read it through the instrument
// importers instead of as "Open Data File" does.
inline constexpr const char* kImportFlag = "--import";

// What an import noticed, one "note: " line each, after a line naming the format.
void printImportNotes(std::ostream& err, const ImportedSpectrum& imported);

// The measured spectrum of a data file: with --import through the importers (their
// notes go to err), otherwise as "Open Data File" reads it. An unreadable file
// raises quorv::Error with the reader's message.
MeasuredSpectrum readSpectrumArgument(const Args& args, const std::string& path, std::ostream& err);

}  // namespace quorv::cli
