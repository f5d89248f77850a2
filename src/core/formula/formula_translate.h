#pragma once

#include <string>
#include <string_view>

namespace quorv {

// The engine's form of a formula: every blank removed, then the function names
// replaced by their letters, scanning from the last position to the first and
// testing at each position, in this order, "cos", "sin", "tan", "cotn" (each not
// followed by "h"), "cosh", "sinh", "tanh", "cotnh", "ln", "log", "exp", "arctn",
// "arcsn", "arccn" and "pi" (lower case only).
std::string translateFormula(std::string_view text);

}  // namespace quorv
