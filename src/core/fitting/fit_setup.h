#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/error.h"
#include "workspace/workspace.h"

namespace quorv {

// A setting of the fit that does not fit the circuit (a list of the wrong length, a row
// that does not exist, an unknown algorithm or weighting name): the command line that
// gave it is malformed.
class FitSetupError : public Error {
public:
    using Error::Error;
};

// Everything a fit without the window is told: the circuit code, the settings (the
// algorithm, weighting, iteration limits and the user-defined element's formulas and
// parameter count, as the window holds them) and the table columns. Empty lists leave
// the catalogue's defaults.
struct FitSetup {
    std::string circuitCode;
    WorkspaceSettings settings = kDefaultSettings;
    std::vector<std::string> initial;  // "Result/In.Val." in table row order
    std::vector<std::string> upper;
    std::vector<std::string> lower;
    std::vector<std::string> fixedRows;  // 1-based row numbers, as typed
};

// The weighting number of a name the command line offers ("unweighted", "amplitude",
// "parametric"), or none.
std::optional<int> weightingFromName(const std::string& name);
const char* weightingName(int mode);  // the name of a valid mode ("customized" for 4)
std::string weightingNames();         // the command line's names, comma separated

// The algorithm names of the dispatch table, comma separated (for usage messages).
std::string algorithmNames();
// "unknown --algorithm NAME (one of: ...)".
std::string unknownAlgorithmMessage(const std::string& algorithm);

// Builds the circuit, the fitting table and the settings of ws from setup. The measured
// spectrum is left alone. Raises FitSetupError for a setting that does not fit and
// Error for a circuit of fewer than two elements.
void applyFitSetup(Workspace& ws, const FitSetup& setup);

// Only the table columns of setup (upper and lower limits, initial values, fixed rows),
// written into the fitting table as it stands, for instance a project's; an empty list
// changes nothing. Raises FitSetupError for a list that does not fit.
void applyTableColumns(Workspace& ws, const FitSetup& setup);

}  // namespace quorv
