#pragma once

#include <optional>
#include <string>
#include <utility>

#include "workspace/axis_limits.h"
#include "workspace/impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {

// What a simulation run ended with: a message to show (nothing computed or
// stopped), a formula error (its message was already reported by the engine's
// caller), or a spectrum.
struct SimulationOutcome {
    std::optional<std::string> message;
    bool formulaError = false;
    SimulatedSpectrum spectrum;
    // Set when the curve's x or y values span less than 1e-6.
    std::optional<AxisLimits> fixedAxes;
    // The formula texts as preprocessing rewrote them (circuits with a user-defined
    // element), for the edit fields to show.
    std::optional<std::pair<std::string, std::string>> preprocessedFormulas;

    bool ok() const { return !message && !formulaError; }
};

// The most points a simulation computes: a typed count beyond it is refused like
// any other invalid count rather than exhausting memory.
inline constexpr int kMaxSimulationPoints = 10'000'000;

// Simulate Model: checks the inputs of the Simulation page in order ("Invalid
// numeric imput: Points!", "invalid Frequency range", "Invalid number of U-element
// parameters", the formula misfit, "invalid fixed value"), builds the logarithmic
// grid and evaluates the circuit with the plain evaluator at every frequency. The
// workspace is not changed; the caller stores the spectrum when ok().
SimulationOutcome simulate(const Workspace& ws);

// Axis limits for a degenerate curve (x or y spanning less than 1e-6), or nothing.
std::optional<AxisLimits> degenerateAxisLimits(const SimulatedSpectrum& spectrum);

}  // namespace quorv
