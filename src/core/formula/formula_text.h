#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorv::formula_text {

// Text rules of translated formulas that the rewriting evaluation relies on.

inline bool isOperator(char c) { return c == '^' || c == '/' || c == '*' || c == '+' || c == '-'; }

// A "-" right after the "E" of a number ("2.5E-3") belongs to the number.
bool isExponentSign(std::string_view t, size_t i);

// An operator at i that separates operands (not the "-" of an exponent).
inline bool separates(std::string_view t, size_t i) { return isOperator(t[i]) && !isExponentSign(t, i); }

// The end of the operand that starts at i: the next separating operator or the end.
size_t operandEnd(std::string_view t, size_t i);

// The start of the operand that ends at i: after the previous separating operator.
size_t operandStart(std::string_view t, size_t i);

// A call or group starting at i is preceded by nothing, "(" or a separating operator;
// one ending at i is followed by nothing, ")" or an operator. Anything else would
// glue its result to a neighbouring operand.
bool opensTerm(std::string_view t, size_t i);
bool closesTerm(std::string_view t, size_t i);

// The ")" that matches the "(" at i, or npos.
size_t matchingParenthesis(std::string_view t, size_t i);

// "--" becomes "+", "++" becomes "+" and "-+" becomes "-" until none is left
// (pairs are merged from the left); "+-" stays.
void normaliseSigns(std::string& t);

// "z" followed by the slot number.
std::string resultToken(uint32_t slot);

}  // namespace quorv::formula_text
