#include "fitting/minimiser.h"

#include "fitting/lbfgs.h"
#include "fitting/levenberg_marquardt_rounds.h"
#include "fitting/newton.h"
#include "fitting/powell.h"
#include "fitting/principal_axis.h"
#include "fitting/simplex.h"

namespace quorv {

const std::vector<MinimiserEntry>& minimiserTable() {
    // One row per algorithm text the driver dispatches, in the selector's order.
    static const std::vector<MinimiserEntry> table = {
        {"NM Simp", runSimplex},
        {"Powell", runPowell},
        {"LevMarq", runLevenbergMarquardt},
        {"Newton", runNewton},
        // Reached only through a project file: not among the selector's items.
        {"PAM", runPrincipalAxis},
        {"LBFG", runLbfgs},
    };
    return table;
}

const MinimiserEntry* findMinimiser(std::string_view algorithm) {
    for (const MinimiserEntry& entry : minimiserTable())
        if (entry.algorithm == algorithm) return &entry;
    return nullptr;
}

}  // namespace quorv
