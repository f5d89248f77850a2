#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "workspace/impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {

// The fragment of the last fit: 1-based positions of the two bounds in the whole
// spectrum, the fragment being points start-1 ... end-1.
struct FragmentBounds {
    int start = 0;
    int end = 0;
};

// One parameter row of a stored table: the cells of columns 1 ... C-1 (column 0,
// the parameter names, is rebuilt from the circuit) and the fix flag.
struct ProjectTableRow {
    std::vector<std::string> cells;
    bool fixed = false;
};

// A stored parameter table: its column count (2 in Simulation, 6 in Fitting
// layout) and rows 1 ... R-1 of the table.
struct ProjectTable {
    int columnCount = 2;
    std::vector<ProjectTableRow> rows;
};

// Everything a project file holds, item by item, as plain data: the file format
// knows nothing of windows. The texts are the controls' texts, unchanged.
struct ProjectData {
    // Items 1-2: the whole measured spectrum (during fragmentary analysis the
    // set-aside one).
    MeasuredSpectrum measured;
    // Items 3 and 5: the fitted spectrum. Writing needs the frequency of each
    // fitted point, the working measured spectrum's omega of the same index;
    // reading discards it, and leaves fittedOmega empty.
    FittedSpectrum fitted;
    std::vector<double> fittedOmega;
    // Item 4: the fragment bounds of the last fit, when that fit was made on a
    // fragment. Read back only when they describe a fragment of exactly as many
    // points as the fitted spectrum holds; otherwise no fragment is restored.
    std::optional<FragmentBounds> fragment;
    // Items 6-7: the simulated spectrum in memory order (written from the last
    // point to the first, read in file order, so a reopened project holds it
    // reversed).
    SimulatedSpectrum simulated;
    // Item 8: the circuit code, "" without a circuit.
    std::string circuitCode;
    // Items 9-27: the window's settings (the algorithm, the statistics box, then the
    // texts of the fields), with the workspace's defaults. Item 27, the weighting, is a
    // Weighting number; the reader gives 0 for a number that names no choice: it
    // selects nothing, the current choice stays.
    WorkspaceSettings settings;
    std::array<std::string, 7> statisticsLines;  // the statistics box, lines 0 ... 6
    // Item 28: mode 1 Fitting, 2 Simulation, 0 as for the weighting.
    int mode = 2;
    // Items 29-31: nullopt is the marker "empty" (a table without parameters).
    std::optional<ProjectTable> table;
};

}  // namespace quorv
