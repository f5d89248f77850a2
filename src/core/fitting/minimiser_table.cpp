#include "fitting/minimiser.h"

#include "fitting/levenberg_marquardt_rounds.h"

namespace quorv {

const std::vector<MinimiserEntry>& minimiserTable() {
    // One row per algorithm text the driver dispatches, in the selector's order.
    static const std::vector<MinimiserEntry> table = {
        {"LevMarq", runLevenbergMarquardt},
    };
    return table;
}

const MinimiserEntry* findMinimiser(std::string_view algorithm) {
    for (const MinimiserEntry& entry : minimiserTable())
        if (entry.algorithm == algorithm) return &entry;
    return nullptr;
}

}  // namespace quorv
