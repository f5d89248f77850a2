#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "text/number_tokens.h"
#include "workspace/impedance_data.h"

namespace quorv {

// The five layouts of a spectrum data file. The first line alone decides the
// layout; reading in one layout never falls through to another.
enum class DataLayout {
    SpectrumFile,   // count line, then Z', -Z'', f per line (what the writers produce)
    Version8,       // "VERSION8.0": Autolab 4.9, nine lines per point
    HeadedColumns,  // a first line starting with "f", then f, Z', Z'' per line
    Zplot2Ascii,    // "ZPLOT2 ASCII": comment block, "Data Points:", "End Comments", rows
    Explain,        // "EXPLAIN": a table after the "ZCURVE" line
};

// What a layout reader gives: the points the file holds, in file order with
// omega = 2 pi f, and the number of points the file announced (its count). A file
// that ends before its count holds fewer points than it announced.
struct LayoutRead {
    MeasuredSpectrum spectrum;
    std::size_t announcedPoints = 0;
};

// One row per layout: which first line selects it and how the rest is read. A
// reader gets the whole text (first line included); it raises quorv::Error naming
// the failing line when the file is not valid, a row with too few values included.
struct DataLayoutEntry {
    DataLayout layout;
    const char* name;
    bool (*selects)(std::string_view firstLine);
    LayoutRead (*read)(std::string_view text);
};

// The rows in the order the first line is tested; the spectrum file, which takes
// any first line, comes last.
std::span<const DataLayoutEntry> dataLayouts();
const DataLayoutEntry& layoutForFirstLine(std::string_view firstLine);
const DataLayoutEntry& layoutEntry(DataLayout layout);

// The VERSION8.0 layout from its count line on (the reader positioned at line 2);
// the ".dfr" import uses it after ignoring whatever its first line holds.
LayoutRead readVersion8Body(NumberTokenReader& in, std::size_t fileSize);

}  // namespace quorv
