#pragma once

#include <string>
#include <vector>

#include "workspace/impedance_data.h"

namespace quorv {

// What an importer read: the spectrum (omega = 2 pi f, Z', -Z'' in file order) and
// what the user should know about how it was read (the table used, rows skipped,
// the sign convention of the imaginary part, units converted). The table's column
// names and first rows, as written, serve a preview.
struct ImportedSpectrum {
    std::string format;  // "Gamry .DTA", "delimited text", ...
    MeasuredSpectrum spectrum;
    std::vector<std::string> notes;
    std::vector<std::string> columnNames;             // UTF-8; "" for a table without a header
    std::vector<std::string> columnRoles;             // "f", "Z'", "-Z''", ... or "" when unused
    std::vector<std::vector<std::string>> firstRows;  // at most kPreviewRows rows

    static constexpr std::size_t kPreviewRows = 12;
};

}  // namespace quorv
