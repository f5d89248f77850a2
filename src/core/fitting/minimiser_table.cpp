#include "fitting/minimiser.h"

#include "fitting/lbfgs.h"
#include "fitting/levenberg_marquardt_rounds.h"
#include "fitting/newton.h"
#include "fitting/powell.h"
#include "fitting/principal_axis.h"
#include "fitting/simplex.h"

namespace quorv {

const std::vector<MinimiserEntry>& minimiserTable()
{
    // One row per algorithm text the driver dispatches, in the selector's order.
    using enum IterationField;
    static const std::vector<MinimiserEntry> table = {
        // algorithm, runner, reads initial values, iteration field, random, bounded, in selector
        {"NM Simp", runSimplex, false, Edited, true, false, true},
        {"Powell", runPowell, true, Powell, true, false, true},
        {"LevMarq", runLevenbergMarquardt, true, Shared, false, true, true},
        {"Newton", runNewton, true, Shared, true, false, true},
        // Reached only through a project file or the command line.
        {"PAM", runPrincipalAxis, true, Shared, true, false, false},
        {"LBFG", runLbfgs, true, Shared, false, false, false},
    };
    return table;
}

const MinimiserEntry* findMinimiser(std::string_view algorithm)
{
    for (const MinimiserEntry& entry : minimiserTable())
        if (entry.algorithm == algorithm) return &entry;
    return nullptr;
}

}  // namespace quorv
