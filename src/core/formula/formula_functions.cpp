#include "formula/formula_functions.h"

#include <cmath>
#include <cstring>

#include "support/constants.h"
#include "support/error.h"

namespace quorv {
namespace {

// cosh and sinh of |x| >= 10000 are this value (with the sign of x for sinh).
constexpr long double kHyperbolicCap = 4.930701869064330E+4329L;
constexpr long double kHyperbolicLimit = 10000.0L;
// Below this magnitude cosh is 1, sinh and tanh are 0.
constexpr long double kHyperbolicTiny = 1e-12L;
// Beyond this magnitude tanh and cotnh are +-1.
constexpr long double kTanhSaturation = 20.0L;

constexpr long double kHalfPi = kPi / 2.0L;

// The result of an operation: NaN is an invalid operation, infinity an overflow.
FormulaFault checked(long double value, long double& r)
{
    if (std::isnan(value)) raiseInvalidOperation();
    if (std::isinf(value)) return FormulaFault::Overflow;
    r = value;
    return FormulaFault::None;
}

FormulaFault cotangent(long double x, long double& r)
{
    if (x == 0.0L || x == kHalfPi || x == kPi) return FormulaFault::Guard;
    long double s = std::sin(x);
    if (s == 0.0L) return FormulaFault::DivisionByZero;
    return checked(std::cos(x) / s, r);
}

FormulaFault hyperbolicCotangent(long double x, long double& r)
{
    if (x == 0.0L) return FormulaFault::Guard;
    if (std::fabs(x) > kTanhSaturation) return checked(x > 0 ? 1.0L : -1.0L, r);
    long double t = hyperbolicTangent(x);
    if (t == 0.0L) return FormulaFault::DivisionByZero;
    return checked(1.0L / t, r);
}

FormulaFault logarithm(long double x, bool decimal, long double& r)
{
    if (x <= 0.0L) return FormulaFault::Guard;
    return checked(decimal ? std::log10(x) : std::log(x), r);
}

// a ^ b: 0 ^ negative is a division by zero, a negative base needs an integer
// exponent. Integer exponents go to pow, which multiplies; other exponents are
// computed as exp(b ln a), an order of magnitude faster than the extended pow and
// still far more accurate than the double the element's value ends in.
FormulaFault power(long double a, long double b, long double& r)
{
    if (b == 0.0L) return checked(1.0L, r);
    if (a == 0.0L) {
        if (b < 0.0L) return FormulaFault::DivisionByZero;
        return checked(0.0L, r);
    }
    if (b == std::trunc(b)) return checked(std::pow(a, b), r);
    if (a < 0.0L) raiseInvalidOperation();
    return checked(std::exp(b * std::log(a)), r);
}

}  // namespace

bool isFunctionLetter(char c) { return c != '\0' && std::strchr("ABCDFGHJLMNOST", c) != nullptr; }

long double hyperbolicCosine(long double x)
{
    if (std::fabs(x) >= kHyperbolicLimit) return kHyperbolicCap;
    if (std::fabs(x) <= kHyperbolicTiny) return 1.0L;
    return (std::exp(x) + std::exp(-x)) / 2.0L;
}

long double hyperbolicSine(long double x)
{
    if (std::fabs(x) >= kHyperbolicLimit) return x > 0 ? kHyperbolicCap : -kHyperbolicCap;
    if (std::fabs(x) <= kHyperbolicTiny) return 0.0L;
    return (std::exp(x) - std::exp(-x)) / 2.0L;
}

long double hyperbolicTangent(long double x)
{
    if (std::fabs(x) > kTanhSaturation) return x > 0 ? 1.0L : -1.0L;
    if (std::fabs(x) <= kHyperbolicTiny) return 0.0L;
    return hyperbolicSine(x) / hyperbolicCosine(x);
}

FormulaFault applyFunction(char letter, long double x, long double& r)
{
    switch (letter) {
    case 'C':
        return checked(std::cos(x), r);
    case 'S':
        return checked(std::sin(x), r);
    case 'T':
        if (x == kHalfPi) return FormulaFault::Guard;
        return checked(std::tan(x), r);
    case 'N':
        return cotangent(x, r);
    case 'H':
        return checked(hyperbolicCosine(x), r);
    case 'M':
        return checked(hyperbolicSine(x), r);
    case 'G':
        return checked(hyperbolicTangent(x), r);
    case 'B':
        return hyperbolicCotangent(x, r);
    case 'L':
        return logarithm(x, false, r);
    case 'D':
        return logarithm(x, true, r);
    case 'A':
        return checked(std::exp(x), r);
    case 'O':
        return checked(std::atan(x), r);
    case 'F':
        return checked(std::asin(x), r);
    case 'J':
        return checked(std::acos(x), r);
    default:
        return FormulaFault::Syntax;
    }
}

FormulaFault applyOperator(char op, long double a, long double b, long double& r)
{
    switch (op) {
    case '^':
        return power(a, b, r);
    case '/':
        if (b == 0.0L) return FormulaFault::DivisionByZero;
        return checked(a / b, r);
    case '*':
        return checked(a * b, r);
    default:
        return FormulaFault::Syntax;
    }
}

FormulaFault addTerms(std::span<const long double> terms, long double& r)
{
    long double sum = terms.empty() ? 0.0L : terms[0];
    for (size_t i = 1; i < terms.size(); ++i) {
        sum += terms[i];
        if (std::isinf(sum)) return FormulaFault::Overflow;
    }
    return checked(sum, r);
}

}  // namespace quorv
