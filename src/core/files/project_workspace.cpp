/*
 * Converts between a Workspace and the plain ProjectData of a project file. projectFromWorkspace
 * copies the spectra, settings, mode and parameter cells. applyProject resets fragment state,
 * weights and the plan, takes the settings, replays the circuit and sets the mode's table layout.
 * It then rebuilds the model and only after that refills the table, so the stored cells land in
 * the rows that the rebuilt circuit created.
 */
#include "files/project_workspace.h"

#include <algorithm>
#include <optional>

namespace quorv {
namespace {

std::optional<ProjectTable> storedTable(const ParameterTable& table)
{
    // Two rows, the header and one empty row, mean no parameters; nullopt is what the file stores
    // as "empty".
    if (table.rowCount() == 2) return std::nullopt;  // the table of a circuit without parameters
    ProjectTable stored;
    stored.columnCount = table.columnCount();
    // Row 0 and column 0 are skipped: the header and the names, which are rebuilt from the
    // circuit.
    for (int r = 1; r < table.rowCount(); ++r) {
        ProjectTableRow row;
        for (int c = 1; c < table.columnCount(); ++c) row.cells.push_back(table.cell(r, c));
        row.fixed = table.fixed(r);
        stored.rows.push_back(std::move(row));
    }
    return stored;
}

void useLayout(ParameterTable& table, bool fitting)
{
    // Switches only when the layout differs, so asking for the current one changes nothing.
    if (fitting && !table.fittingLayout()) table.toFitting();
    if (!fitting && table.fittingLayout()) table.toSimulation();
}

void fillTable(ParameterTable& table, const ProjectTable& stored)
{
    useLayout(table, stored.columnCount == 6);
    // Capped at the rebuilt table's parameter rows: 5 stored rows into a table of 4 rows fill 3,
    // and rows not stored keep their rebuilt cells.
    std::size_t rows = std::min(stored.rows.size(), static_cast<std::size_t>(table.rowCount() - 1));
    for (std::size_t r = 0; r < rows; ++r) {
        const ProjectTableRow& row = stored.rows[r];
        int tableRow = static_cast<int>(r + 1);
        // Columns 1 to 5 at most, the extent of the six-column layout.
        for (std::size_t c = 0; c < row.cells.size() && c + 1 < 6; ++c)
            table.setCell(tableRow, static_cast<int>(c + 1), row.cells[c]);
        // The fix flag is applied only in Fitting layout.
        if (row.fixed && table.fittingLayout()) table.setFixed(tableRow, true);
    }
}

}  // namespace

ProjectData projectFromWorkspace(const Workspace& ws)
{
    ProjectData d;
    // During fragmentary analysis the whole spectrum is the set-aside one.
    d.measured = ws.fragmentMode ? ws.setAside : ws.measured;
    d.fitted = ws.fitted;
    // The working measured spectrum, the fragment in fragment mode, gives the frequency of each
    // fitted point of the same index.
    d.fittedOmega = ws.measured.omega;
    // A fragmentLow of 0 stores no bounds, and the writer then writes "0" "0".
    if (ws.fragmentMode && ws.fragmentLow != 0) d.fragment = FragmentBounds{ws.fragmentLow, ws.fragmentHigh};
    d.simulated = ws.simulated;
    d.circuitCode = ws.circuit.code();
    d.settings = ws.settings;
    d.mode = ws.mode == WorkMode::Fitting ? 1 : 2;
    d.table = storedTable(ws.table);
    return d;
}

void applyProject(Workspace& ws, const ProjectData& data)
{
    // The project opens on the whole spectrum, outside fragment mode, with no weights.
    ws.measured = data.measured;
    ws.setAside.clear();
    ws.fragmentMode = false;
    ws.fragmentLow = 0;
    ws.fragmentHigh = 0;
    ws.weights.clear();
    ws.fitted = data.fitted;
    ws.simulated = data.simulated;

    ws.circuit.clear();
    ws.table.clear();
    ws.plan.reset();
    const int weighting = ws.settings.weighting;
    ws.settings = data.settings;
    // Weighting 0 names no choice, so the weighting selected before the project stays.
    if (data.settings.weighting == 0) ws.settings.weighting = weighting;  // the choice stays
    // An empty code means no circuit, as read from a "*" line.
    if (!data.circuitCode.empty()) ws.circuit.replay(data.circuitCode);
    // Mode 0 matches neither test and leaves the current mode.
    if (data.mode == 1) ws.mode = WorkMode::Fitting;
    if (data.mode == 2) ws.mode = WorkMode::Simulation;
    useLayout(ws.table, ws.mode == WorkMode::Fitting);
    // Runs after the circuit and layout are set, and before fillTable, which needs the rows it
    // creates.
    rebuildCircuitModel(ws);
    if (data.table) fillTable(ws.table, *data.table);
}

}  // namespace quorv
