#pragma once

#include <string>
#include <string_view>

#include "circuit/element_catalogue.h"

namespace quorv {

// Replaces every occurrence of the element name as a whole name (R1 never matches
// the start of R10) by replacement.
std::string replaceWholeName(std::string_view expression, std::string_view name, std::string_view replacement);

// Counts the code letters of the nine kinds in a circuit expression.
ElementCounts countKinds(std::string_view expression);

}  // namespace quorv
