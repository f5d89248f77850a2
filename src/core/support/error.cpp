/*
 * Turns floating-point faults into quorv::Error: the raise helpers throw fixed messages, and
 * checkedResult maps NaN to an invalid operation and an infinity to an overflow.
 */
#include "support/error.h"

#include <cmath>

namespace quorv {

void raiseDivisionByZero() { throw Error("Floating point division by zero"); }

void raiseOverflow() { throw Error("Floating point overflow"); }

void raiseInvalidOperation() { throw Error("Invalid floating point operation"); }

double checkedResult(double x)
{
    // An infinity is always reported as an overflow, never as a division by zero.
    if (std::isnan(x)) raiseInvalidOperation();
    if (std::isinf(x)) raiseOverflow();
    return x;
}

long double checkedResult(long double x)
{
    if (std::isnan(x)) raiseInvalidOperation();
    if (std::isinf(x)) raiseOverflow();
    return x;
}

}  // namespace quorv
