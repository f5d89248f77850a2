#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "args.h"
#include "fitting/fit_setup.h"

namespace quorv::cli {

// The options that `fit` and `batch` share: the circuit, algorithm, weighting,
// user-defined element, table columns, seed and iteration limit.
const std::set<std::string>& fitSetupOptions();

// Texts of their help, from the minimiser and weighting tables and the settings'
// defaults: "LevMarq (default), NM Simp, ...", "amplitude (default), unweighted or
// parametric", "unweighted|amplitude|parametric" and the iteration limits the user can
// set, "\"NM Simp\" (default 10000) or \"Powell\" (300)".
std::string algorithmChoices();
std::string weightingChoices();
std::string weightingAlternatives();
std::string iterationLimitChoices();

// The setup they give; a malformed value is a usage error.
FitSetup fitSetupFromArgs(const Args& args);

// --seed N, if given.
std::optional<std::uint64_t> seedFromArgs(const Args& args);

// Runs applyFitSetup, turning a setting that does not fit into a usage error.
void applyFitSetupOrUsage(Workspace& ws, const FitSetup& setup);

// The options given for the fit of a project, over the project's own settings and
// table: each one given overrides (the table columns as typed into the table); the
// circuit and the U-parameter count are the project's, so --circuit and --u-count
// are usage errors.
void applyProjectOverrides(Workspace& ws, const Args& args);

}  // namespace quorv::cli
