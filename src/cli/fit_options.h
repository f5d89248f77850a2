#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "args.h"
#include "fitting/fit_setup.h"

namespace quorv::cli {

// The options that `fit` and `batch` share: the circuit, algorithm, weighting,
// user-defined element, table columns, seed and iteration limit.
const std::set<std::string>& fitSetupOptions();

// The setup they give; a malformed value is a usage error.
FitSetup fitSetupFromArgs(const Args& args);

// --seed N, if given.
std::optional<std::uint64_t> seedFromArgs(const Args& args);

// Runs applyFitSetup, turning a setting that does not fit into a usage error.
void applyFitSetupOrUsage(Workspace& ws, const FitSetup& setup);

}  // namespace quorv::cli
