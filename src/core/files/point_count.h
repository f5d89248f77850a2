#pragma once

#include <cstddef>
#include <string_view>

namespace quorv {

// The point counts of data and project files. A count is a 32-bit signed number;
// a negative count is invalid, and so is a count larger than the file's size in
// bytes: points missing at the end of a file read as zeros, but a file cannot
// justify more points than it has characters, and such a count would otherwise
// make a tiny file allocate gigabytes. Failures raise quorv::Error naming the line.

// Checks a count read from the file (line = where it was read, for the message).
std::size_t checkedPointCount(long long count, std::size_t fileSize, std::size_t line);

// A count taken from a text: optional leading blanks (not tabs), an optional sign
// and digits, nothing after them.
std::size_t pointCountFromText(std::string_view text, std::size_t fileSize, std::size_t line);

}  // namespace quorv
