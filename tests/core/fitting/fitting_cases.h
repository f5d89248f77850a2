#pragma once

// Spectra whose answer is known, with the ordinary starts a user types (2-5 times off
// the truth), shared by the robustness tests and the default fitter's benchmark.

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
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
    // Interchangeable (C row, R row) pairs: RC elements in series that a fit may return
    // in any order, the same circuit.
    std::vector<std::pair<std::size_t, std::size_t>> interchangeable = {};
};

// R1 + CPE1 || (R2 + W1): rows R1, R2, Aw1, P1, n1. R + RC: C1, R1, R2. R + 3 RC:
// C1, C2, C3, R1, R2, R3, R4 (capacitors come first in the table).
inline const std::vector<FittingCase>& fittingCases()
{
    static const std::vector<FittingCase> cases = {
        {"Randles", "R*0-P-1-1*1-R-2-2*2-W-1-3*", {20.0, 500.0, 150.0, 2e-5, 0.85}, {60.0, 150.0, 450.0, 6e-5, 0.425}},
        {"R_RC", "R*0-C-1-1*1-R-2-2*", {1e-5, 20.0, 100.0}, {4e-5, 60.0, 30.0}},
        {"R_3RC",
         "R*0-C-1-1*1-R-2-2*0-C-1-3*3-R-2-4*0-C-1-5*5-R-2-6*",
         {1e-6, 1e-5, 1e-4, 10.0, 100.0, 200.0, 500.0},
         {4e-6, 3e-6, 3e-4, 30.0, 40.0, 600.0, 200.0},
         {{0, 4}, {1, 5}, {2, 6}}},
    };
    return cases;
}

// The case's circuit in a Fitting-mode workspace with its 71-point spectrum from
// 0.01 Hz to 100 kHz, 1 % noise on each part from the seed, and the weighting.
inline void prepare(Workspace& ws, const FittingCase& c, unsigned seed, Weighting mode)
{
    buildFittingCircuit(ws, c.code);
    ws.measured = syntheticSpectrum(*ws.plan, c.truth, 0.01, 1e5, 71, 0.01, seed);
    ws.settings.weighting = static_cast<int>(mode);
}

// The fitted values with interchangeable RC elements ordered by time constant, as the
// truth of every case is.
inline std::vector<double> canonical(const FittingCase& c, std::vector<double> values)
{
    std::vector<std::pair<double, double>> pairs;
    for (const auto& [cRow, rRow] : c.interchangeable) pairs.push_back({values[cRow], values[rRow]});
    std::sort(pairs.begin(), pairs.end(), [](auto a, auto b) { return a.first * a.second < b.first * b.second; });
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        values[c.interchangeable[k].first] = pairs[k].first;
        values[c.interchangeable[k].second] = pairs[k].second;
    }
    return values;
}

inline bool withinFivePercent(const FittingCase& c, const std::vector<double>& fitted)
{
    if (fitted.size() != c.truth.size()) return false;
    const std::vector<double> values = canonical(c, fitted);
    for (std::size_t i = 0; i < c.truth.size(); ++i)
        if (!(std::fabs(values[i] - c.truth[i]) <= 0.05 * std::fabs(c.truth[i]))) return false;
    return true;
}

// A start 2-5 times off the truth in a random direction per value (exponents anywhere in
// 0.3 ... 1), inside the limits.
inline std::vector<double> randomStart(const FittingCase& c, const LimitsReading& limits, std::mt19937& gen)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> start;
    for (std::size_t i = 0; i < c.truth.size(); ++i) {
        const double factor = 2.0 + 3.0 * unit(gen);
        double v = unit(gen) < 0.5 ? c.truth[i] * factor : c.truth[i] / factor;
        if (v >= limits.upper[i]) v = c.truth[i] / factor;
        if (limits.upper[i] == 1.0) v = 0.3 + 0.7 * unit(gen);
        start.push_back(v);
    }
    return start;
}

}  // namespace quorv::testing
