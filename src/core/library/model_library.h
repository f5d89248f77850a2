#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace quorv {

// One predefined circuit of the model library. Entries are listed per tab in
// screen order: column by column from the left, top to bottom within a column.
struct LibraryEntry {
    const char* tab;   // the tab's caption: "2-4", "5", "6", "7" or "8-11"
    int position;      // 1-based place on its tab, in screen order
    int elements;      // element count; also the column heading on "2-4" and "8-11"
    const char* code;  // circuit code, replayed to build the circuit
    int page;          // m of the online page eec<elements>p<m>.html; 0 for none
};

// The five tab captions, left to right.
std::span<const char* const> libraryTabs();

// All 117 entries, tab by tab in screen order.
std::span<const LibraryEntry> libraryEntries();

// The entries of one tab (empty for an unknown caption).
std::span<const LibraryEntry> libraryTab(const std::string& tab);

// The file name of the entry's online page ("" when it has none).
std::string libraryPageName(const LibraryEntry& entry);

}  // namespace quorv
