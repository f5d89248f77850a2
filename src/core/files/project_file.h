#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "circuit/circuit.h"
#include "files/project_data.h"

namespace quorv {

// The project file: a sequence of lines whose meaning follows from their position
// (no version marker). Integer lines, point lines (three values in the fixed
// 23-character form, frequency in Hz) and text lines, CR LF.
//
// Reader and writer agree item by item:
// - the fragment bounds (item 4) are present exactly when the fitted count M is
//   neither 0 nor the measured count N; the writer writes "0" "0" there when the
//   fit was not made on a fragment (after a point was deleted, for instance), so
//   the reader never mistakes a point line for them;
// - the table rows are not counted in the file: both sides take the count from
//   the circuit code and the U-parameter count (storedTableRows), and the writer
//   writes exactly that many rows;
// - text items cannot hold a line break: one is written as a blank.

// The text of a project file.
std::string writeProjectText(const ProjectData& data);

// The outcome of reading a project file. The project is read into this temporary,
// so a failed read changes nothing: the caller applies it only when ok is true.
struct ProjectReadResult {
    bool ok = false;
    ProjectData data;
    std::string failure;  // why and where the file is invalid; "" when ok
};

// "Open Project". A file that ends early is not invalid by itself: counts and
// numbers missing at the end read as 0 and missing text lines as empty texts,
// except the circuit code line, which must not be empty. The window shows
// "Invalid data file" for a failed read.
ProjectReadResult readProjectText(std::string_view text);
// Reads the named file first; a file that cannot be opened raises quorv::Error.
ProjectReadResult readProjectFile(const std::string& path);

// Whether a text is a project file rather than a spectrum data file. A project has
// no marker word, and its first items are a spectrum file (the point count and the
// point lines); what follows them decides, read as "Open Project" reads them: the
// fitted and the simulated count with their point lines, then the circuit code
// line, "*" or a code that replays. A spectrum file ends after its points, so its
// circuit code line would be empty, and anything else after the points is not
// read as counts, point lines and a circuit code; the other data layouts do not
// start with a count. A text that passes may still fail later in its settings or
// its table: it is then an invalid project, not a spectrum file.
bool isProjectText(std::string_view text);

// Rows 1 ... R-1 of the parameter table of a circuit: one per parameter once the
// circuit has two elements, else the table's one empty row. uCountText is the
// U-parameter count as typed; a text that is not a positive integer counts as 1.
std::size_t storedTableRows(const Circuit& circuit, std::string_view uCountText);

}  // namespace quorv
