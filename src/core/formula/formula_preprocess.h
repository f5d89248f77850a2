#pragma once

#include <optional>
#include <string>

namespace quorv {

// The check the simulation and fit commands run on the two formula texts of the
// user-defined element before anything else, with k the U-parameter count. The
// texts are rewritten in place (the edit fields show them so afterwards):
//  1. every lower-case "p" but the last character becomes "P", except the "p" of
//     the names "exp" and "pi";
//  2. a "-" right before "P" or "w" becomes "-1*" (positions 2 ... L - 1 of the
//     text of original length L, examined as the text grows);
//  3. every parameter reference ("P" and its number; the last character is not
//     examined) must be P1 ... Pk, and each of P1 ... Pk must occur in one of the
//     texts.
// Returns the misfit message "Parser error: number of parameters misfit in U[k]",
// or nothing when the texts fit.
std::optional<std::string> preprocessFormulas(std::string& reFormula, std::string& negImFormula, int k);

}  // namespace quorv
