#pragma once

#include <string>

namespace quorv {

// text as a JSON string: quoted, with quotes, backslashes and control characters escaped.
std::string jsonString(const std::string& text);

}  // namespace quorv
