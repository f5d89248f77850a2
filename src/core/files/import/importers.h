#pragma once

#include <span>
#include <string>
#include <string_view>

#include "files/import/import_text.h"
#include "files/import/import_result.h"

namespace quorv {

// One row per file format that "Import Instrument File" reads: whether a text is
// of that format (from its first lines) and the reader. A reader raises
// quorv::Error naming the failing line; nothing of a failed file is kept.
struct Importer {
    const char* format;
    bool (*recognises)(const ImportText& text);
    ImportedSpectrum (*read)(const ImportText& text);
};

// In the order they are tried; delimited text, which takes any text, comes last.
std::span<const Importer> importers();

// Reads the text with the first importer that recognises it. Raises quorv::Error
// "<format>: line N: ..." when that importer fails, and "No importer recognises
// the file (tried ...): line N: ..." when the text holds nothing any of them reads.
ImportedSpectrum importSpectrum(std::string_view text);

// The same, reading the named file first (a file that cannot be read raises
// quorv::Error with the system's reason).
ImportedSpectrum importSpectrumFile(const std::string& path);

}  // namespace quorv
