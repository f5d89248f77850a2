#pragma once

#include <initializer_list>
#include <string>

namespace quorv {

// Line end of every file the analyses write.
inline constexpr const char* kCrLf = "\r\n";

// One line of a "Save Data" file: the values in the fixed 23-character form,
// separated by one blank, ended by CR LF.
std::string fixedDataLine(std::initializer_list<double> values);

// A header line ended by CR LF.
inline std::string headerLine(const char* header) { return std::string(header) + kCrLf; }

}  // namespace quorv
