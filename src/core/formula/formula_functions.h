#pragma once

#include <span>

#include "formula/formula_result.h"

namespace quorv {

// The arithmetic of the formula engine, in extended precision. Each routine
// stores its result in r and returns FormulaFault::None, or returns the formula
// error; an invalid operation (a NaN result) raises quorv::Error.

// True for the letters that stand for a function after translation.
bool isFunctionLetter(char c);

// The function of a letter (C cos, S sin, T tan, N cotn, H cosh, M sinh, G tanh,
// B cotnh, L ln, D log, A exp, O arctn, F arcsn, J arccn) with its guard.
FormulaFault applyFunction(char letter, long double x, long double& r);

// a ^ b, a / b or a * b.
FormulaFault applyOperator(char op, long double a, long double b, long double& r);

// The terms added from left to right.
FormulaFault addTerms(std::span<const long double> terms, long double& r);

// The hyperbolic helpers, computed from exponentials with the engine's caps.
long double hyperbolicCosine(long double x);
long double hyperbolicSine(long double x);
long double hyperbolicTangent(long double x);

}  // namespace quorv
