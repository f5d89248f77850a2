#pragma once

#include <string>

namespace quorv::cli {

// The weighting modes as the command line names them: 1 "unweighted", 2 "amplitude",
// 3 "parametric", 4 "customized" (only from a project); "none" for any other number.
const char* weightingName(int mode);

// The number of a --weighting value (customized cannot be chosen: it needs point
// weights, which only the window sets); anything else is a usage error.
int weightingNumber(const std::string& text);

}  // namespace quorv::cli
