#pragma once

// Spectra whose answer is known, with the ordinary starts a user types (2-5 times off
// the truth), shared by the robustness tests and the default fitter's benchmark.

#include <cmath>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "fitting/weighting.h"
#include "workspace/workspace.h"

namespace quorv::testing {

struct FittingCase {
    const char* name;
    const char* code;
    std::vector<double> truth;    // table row order
    std::vector<double> initial;  // 2-5 times off the truth, inside the default limits
};

// R1 + CPE1 || (R2 + W1): rows R1, R2, Aw1, P1, n1. R + RC: C1, R1, R2. R + 3 RC:
// C1, C2, C3, R1, R2, R3, R4 (capacitors come first in the table).
inline const std::vector<FittingCase>& fittingCases() {
    static const std::vector<FittingCase> cases = {
        {"Randles", "R*0-P-1-1*1-R-2-2*2-W-1-3*", {20.0, 500.0, 150.0, 2e-5, 0.85},
         {60.0, 150.0, 450.0, 6e-5, 0.425}},
        {"R_RC", "R*0-C-1-1*1-R-2-2*", {1e-5, 20.0, 100.0}, {4e-5, 60.0, 30.0}},
        {"R_3RC", "R*0-C-1-1*1-R-2-2*0-C-1-3*3-R-2-4*0-C-1-5*5-R-2-6*",
         {1e-6, 1e-5, 1e-4, 10.0, 100.0, 200.0, 500.0},
         {4e-6, 3e-6, 3e-4, 30.0, 40.0, 600.0, 200.0}},
    };
    return cases;
}

// The case's circuit in a Fitting-mode workspace with its 71-point spectrum from
// 0.01 Hz to 100 kHz, 1 % noise on each part from the seed, and the weighting.
inline void prepare(Workspace& ws, const FittingCase& c, unsigned seed, Weighting mode) {
    buildFittingCircuit(ws, c.code);
    ws.measured = syntheticSpectrum(*ws.plan, c.truth, 0.01, 1e5, 71, 0.01, seed);
    ws.settings.weighting = static_cast<int>(mode);
}

inline bool withinFivePercent(const std::vector<double>& fitted, const std::vector<double>& truth) {
    if (fitted.size() != truth.size()) return false;
    for (std::size_t i = 0; i < truth.size(); ++i)
        if (!(std::fabs(fitted[i] - truth[i]) <= 0.05 * std::fabs(truth[i]))) return false;
    return true;
}

}  // namespace quorv::testing
