#pragma once

namespace quorv {

// Why a formula of the user-defined element could not be evaluated. Every value
// but None is a formula error: the caller sets the formula error flag, stops its
// loop and shows kFormulaErrorMessage. Invalid operations (the arc sine of 2, a
// negative base to a non-integer power) are not among them: they raise quorv::Error.
enum class FormulaFault : unsigned char {
    None,
    Syntax,          // a function letter without "(", unbalanced parentheses, a group glued to an operand
    Operand,         // an operand that is neither a number nor w, pi, P1 ... Pk or a result
    Guard,           // a guarded function argument (tan, cotn, cotnh, ln, log)
    DivisionByZero,  // a zero divisor, also 0 raised to a negative power and cotnh of a tiny argument
    Overflow,        // a result beyond the extended range
    TooManyResults,  // more than 1000 result slots
};

// The value of a formula in extended precision, or the reason it has none.
struct FormulaResult {
    long double value = 0.0L;
    FormulaFault fault = FormulaFault::None;

    bool ok() const { return fault == FormulaFault::None; }
};

}  // namespace quorv
