#pragma once

#include <stdexcept>
#include <string>

namespace quorv {

// The one exception type of the core. Its text is what the user sees: either a
// message of the program's own (for example "Invalid data file") or, for an
// arithmetic fault that no command handles, a description of the fault that the
// window shows in its generic error dialog.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Floating point never traps in C++, so the places where a division by zero,
// an overflow or an invalid operation must end a command test for it and raise.
[[noreturn]] void raiseDivisionByZero();
[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseInvalidOperation();

// Raises the matching fault when x is not finite; returns x otherwise.
double checkedResult(double x);
long double checkedResult(long double x);

}  // namespace quorv
