#pragma once

#include <string>
#include <string_view>

namespace quorv::cli {

// The JSON members for line 6 of the statistics box, the iteration report of the
// algorithm ("number of iterations =24"; Newton's "number of iterations = 25+1"
// counts sweeps and Newton steps):
//   "iterations": 24, "iteration_report": "number of iterations =24"
//   "iterations": 26, "sweeps": 25, "newton_steps": 1, "iteration_report": "..."
// An empty report (the algorithm writes none, as "LBFG") gives null for both, and
// a text without the counts gives null for "iterations" and the text as it stands.
std::string iterationMembers(std::string_view report);

}  // namespace quorv::cli
