#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorv {

// Natural order of file names: runs of digits compare by their value, so "run9.txt"
// comes before "run10.txt"; the rest compares character by character. Equal values
// with different leading zeros fall back to the plain text order, so the order is total.
bool naturalLess(std::string_view a, std::string_view b);

// Sorts names into natural order (stable).
void sortNaturally(std::vector<std::string>& names);

}  // namespace quorv
