#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorv {

// The fields of a text between its separators: n separators give n + 1 fields,
// empty ones included ("" gives one empty field).
std::vector<std::string> splitAt(std::string_view text, char separator);

}  // namespace quorv
