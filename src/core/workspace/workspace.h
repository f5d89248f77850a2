#pragma once

#include <optional>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/parameter_table.h"
#include "evaluation/evaluation_plan.h"
#include "workspace/impedance_data.h"

namespace quorv {

enum class WorkMode { Fitting, Simulation };

// The texts of the main window's settings controls, kept as typed: every command
// converts and checks them when it runs.
struct WorkspaceSettings {
    // Simulation page.
    std::string simulationFrom = "0.001";  // "Min.  from"
    std::string simulationTo = "100000";   // "Max.  to"
    std::string simulationPoints = "101";  // "Number of points:"
    // U-element page.
    std::string reFormula = "P1";    // the "ReZ" expression
    std::string negImFormula = "0";  // the "-ImZ" expression
    std::string uCount = "1";        // "Number of parameters:"
    // Fitting page.
    std::string algorithm = "LevMarq";        // "Algorithm"
    std::string maxIterations = "10000";      // "Max. iterations"
    std::string maxIterationsPowell = "300";  // "Max. iterations" while "Powell" is chosen
    int weighting = 2;                        // "Function": a Weighting number, here the amplitude mode
    // Hidden fields of the Fitting page, set only by a project file.
    std::string plusPoints = "3";      // "Plus points": simplex vertices beyond the parameter count
    std::string maxDivisions = "100";  // "Max. div.": failed simplex steps before a convergence test

    bool operator==(const WorkspaceSettings&) const = default;
};

// The one place of the settings' defaults: a new workspace, a project file and a fit
// without the window start from them.
inline const WorkspaceSettings kDefaultSettings{};

// The single state of a running program: spectra, circuit, parameter table,
// settings and flags. Commands read and change it directly.
struct Workspace {
    MeasuredSpectrum measured;
    FittedSpectrum fitted;
    SimulatedSpectrum simulated;

    // Fragmentary analysis: the full spectrum set aside while a fragment is worked on.
    MeasuredSpectrum setAside;
    int fragmentLow = 0;
    int fragmentHigh = 0;
    bool fragmentMode = false;

    // Point weights of the Customized weighting mode (one per measured point).
    std::vector<double> weights;

    Circuit circuit;
    ParameterTable table;
    // The compiled plan; present while the circuit has at least two elements.
    std::optional<EvaluationPlan> plan;
    // The U-parameter count the table was last built with.
    size_t uParameterCount = 1;

    WorkMode mode = WorkMode::Simulation;
    WorkspaceSettings settings;

    bool stopRequested = false;
    bool formulaError = false;
    bool autoScale = true;
    bool residualsStale = false;

    // Directory of the last file opened or saved.
    std::string directory;

    size_t elementTotal() const { return circuit.elementTotal(); }
    bool circuitReady() const { return circuit.ready(); }
    bool measuredPresent() const { return !measured.empty(); }
    bool fittedPresent() const { return !fitted.empty(); }
    bool simulatedPresent() const { return !simulated.empty(); }
};

// The largest U-parameter count: more than any formula can use, and few enough
// that a typed count cannot make the table exhaust memory.
inline constexpr int kMaxUParameters = 1000;

// Rebuilds the parameter table and compiles the evaluation plan after the circuit
// or the U-parameter count changed; does nothing while fewer than two elements
// are placed.
void rebuildCircuitModel(Workspace& ws);

// The algorithm a circuit asks for when its elements are placed: the default one when
// it holds a kind that selects it (the user-defined element), otherwise none.
std::optional<std::string> algorithmSelectedBy(const Circuit& circuit);

// The U-parameter count from the settings text: the integer, or 1 for a text that
// is not an integer in 1 ... kMaxUParameters (which is then reset to "1").
size_t readUParameterCount(Workspace& ws);

}  // namespace quorv
