#pragma once

#include <string>
#include <string_view>

namespace quorv {

// text as a JSON string: quoted, with quotes and backslashes escaped and control
// characters as \u00XX. Bytes that are not valid UTF-8 (JSON holds only Unicode)
// are written as the text \xNN, as messages show them.
std::string jsonString(std::string_view text);

// A JSON number, the shortest text that reads back as the same double; JSON has no
// NaN or infinity, so such a value is null.
std::string jsonNumber(double value);

}  // namespace quorv
