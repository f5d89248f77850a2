#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formula/formula_result.h"

namespace quorv {

// The most result slots one evaluation may fill.
inline constexpr uint32_t kMaxFormulaResults = 1000;

// One operand of a translated formula: a number as written, w ("w" or "W"), pi
// ("i"), a parameter ("P" and its number) or a result slot ("z" and its number),
// with the sign it carries.
struct Operand {
    enum class Kind : unsigned char { Number, Frequency, Pi, Parameter, Result };

    Kind kind = Kind::Number;
    bool negative = false;
    uint32_t index = 0;         // parameter number or result slot, from 1
    long double number = 0.0L;  // a Number's value

    bool named() const { return kind != Kind::Number; }
};

// Reads an operand's text without its sign; resultCount is the number of slots
// filled so far. False for anything else, an empty text included. A number is
// digits with an optional "." and an optional exponent "E", "E-" followed by
// digits (capital E, no "+"); one beyond the extended range is no number.
bool parseOperand(std::string_view text, uint32_t resultCount, Operand& out);

// The same with an optional leading "-".
bool parseSignedOperand(std::string_view text, uint32_t resultCount, Operand& out);

// The values operands refer to during one evaluation.
class OperandReader {
public:
    OperandReader(std::span<const double> parameters, double w, const long double* results)
        : parameters_(parameters), w_(w), results_(results)
    {}

    // The operand's value as it stands: the value of a whole formula or of a
    // function's argument. A parameter beyond the k given, or a w or parameter
    // that is not finite, is a bad operand.
    FormulaFault exact(const Operand& op, long double& value) const;

    // The operand's value as an operation takes it: w, pi, parameters and results
    // pass through a decimal text of 15 significant digits; numbers stay as written.
    FormulaFault rounded(const Operand& op, long double& value);

private:
    FormulaFault magnitude(const Operand& op, long double& value) const;

    std::span<const double> parameters_;
    double w_;
    const long double* results_;
    // The 15-digit values of w and of P1 ... P32, computed once per evaluation.
    static constexpr uint32_t kCachedParameters = 32;
    bool wRounded_ = false;
    long double roundedW_ = 0.0L;
    uint32_t roundedMask_ = 0;
    long double roundedParameters_[kCachedParameters];  // valid where roundedMask_ has the bit
};

}  // namespace quorv
