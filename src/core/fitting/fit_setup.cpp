/*
 * Turns a command-line fit description into workspace state: applyFitSetup checks the algorithm
 * against the minimiser table, copies the settings, switches the table to fitting mode, replays
 * the circuit code and rebuilds the model, then applyTableColumns writes the limit, initial-value
 * and fixed-row columns. The name helpers walk the same weighting and minimiser tables that the
 * lookups use, so the usage messages list exactly the names that are accepted. A list of the wrong
 * length, a bad row or an unknown algorithm raises FitSetupError.
 */
#include "fitting/fit_setup.h"

#include "fitting/minimiser.h"
#include "fitting/weighting.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

// Writes one column; the list must have one item per parameter row. As typed into the
// table: a fixed row's limits follow its initial value.
void applyColumn(Workspace& ws, const std::vector<std::string>& items, const std::string& option, int column)
{
    // An empty list leaves the column as the table already holds it.
    if (items.empty()) return;
    // For example, with three parameter rows, two --upper values raise "--upper needs 3 values,
    // got 2".
    if (items.size() != ws.table.parameterCount())
        throw FitSetupError(option + " needs " + std::to_string(ws.table.parameterCount()) + " values, got " +
                            std::to_string(items.size()));
    // Table rows are 1-based, hence i + 1, and each item goes in as typed text.
    for (size_t i = 0; i < items.size(); ++i) ws.table.editCell(static_cast<int>(i + 1), column, items[i]);
}

void applyFixes(Workspace& ws, const std::vector<std::string>& rows)
{
    for (const std::string& item : rows) {
        auto row = parseInteger(item);
        // Non-numeric text, zero, a negative number and a row past the count are all rejected;
        // with five rows, "0" gives "--fix needs parameter rows 1 ... 5, not 0".
        if (!row || *row < 1 || static_cast<size_t>(*row) > ws.table.parameterCount())
            throw FitSetupError("--fix needs parameter rows 1 ... " + std::to_string(ws.table.parameterCount()) +
                                ", not " + item);
        ws.table.setFixed(static_cast<int>(*row), true);
    }
}

}  // namespace

std::optional<int> weightingFromName(const std::string& name)
{
    for (const WeightingEntry& entry : kWeightingTable)
        if (entry.onCommandLine && name == entry.name) return static_cast<int>(entry.mode);
    return std::nullopt;
}

const char* weightingName(int mode) { return validWeighting(mode) ? weightingEntry(mode).name : ""; }

std::string weightingNames()
{
    std::string names;
    for (const WeightingEntry& entry : kWeightingTable)
        if (entry.onCommandLine) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

std::string algorithmNames()
{
    std::string names;
    for (const MinimiserEntry& entry : minimiserTable())
        names += (names.empty() ? "" : ", ") + std::string(entry.algorithm);
    return names;
}

std::string unknownAlgorithmMessage(const std::string& algorithm)
{
    return "unknown --algorithm " + algorithm + " (one of: " + algorithmNames() + ")";
}

void applyFitSetup(Workspace& ws, const FitSetup& setup)
{
    // The algorithm is checked before ws is touched, so an unknown name leaves the workspace
    // unchanged.
    if (!findMinimiser(setup.settings.algorithm))
        throw FitSetupError(unknownAlgorithmMessage(setup.settings.algorithm));
    ws.settings = setup.settings;

    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    ws.circuit.replay(setup.circuitCode);
    if (!ws.circuitReady()) throw Error("A circuit of at least two elements is needed");
    rebuildCircuitModel(ws);
    // The rebuild falls back to one parameter for a bad count; the fit itself
    // checks the count as typed.
    ws.settings.uCount = setup.settings.uCount;
    // The columns come last, so their lengths are checked against the parameter count of the
    // rebuilt circuit.
    applyTableColumns(ws, setup);
}

void applyTableColumns(Workspace& ws, const FitSetup& setup)
{
    applyColumn(ws, setup.upper, "--upper", ParameterTable::kUpperColumn);
    applyColumn(ws, setup.lower, "--lower", ParameterTable::kLowerColumn);
    applyColumn(ws, setup.initial, "--init", ParameterTable::kResultColumn);
    // Rows are fixed after all three columns are written, so the fixing acts on the values just
    // set.
    applyFixes(ws, setup.fixedRows);
}

}  // namespace quorv
