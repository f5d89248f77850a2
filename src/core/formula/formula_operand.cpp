/*
 * Parses the text of one operand into an Operand and reads its value during an evaluation.
 * parseOperand and parseSignedOperand sort a token into w, pi, a parameter, a result slot or a
 * number. OperandReader then gives either the exact value (exact) or the 15-digit value an
 * operation takes (rounded), both through magnitude. A reader keeps the 15-digit w and the first
 * 32 parameters once computed, so one reader serves one evaluation with fixed parameters and w.
 */
#include "formula/formula_operand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "formula/fifteen_digits.h"
#include "support/constants.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipDigits(std::string_view s, size_t i)
{
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// A slot or parameter number: digits without a leading zero, saturating far
// beyond any count in use.
bool parseIndex(std::string_view digits, uint32_t& index)
{
    // Rejects "", "0", "07" and "1a". Each step saturates at UINT32_MAX, so "99999999999" gives
    // UINT32_MAX rather than wrapping. Index 0 never passes, which the later index - 1 relies on.
    if (digits.empty() || digits[0] == '0' || skipDigits(digits, 0) != digits.size()) return false;
    uint64_t value = 0;
    for (char c : digits) value = std::min<uint64_t>(value * 10 + (c - '0'), UINT32_MAX);
    index = static_cast<uint32_t>(value);
    return true;
}

bool parseNumber(std::string_view s, long double& value)
{
    size_t i = skipDigits(s, 0);
    size_t digits = i;
    if (i < s.size() && s[i] == '.') {
        size_t end = skipDigits(s, i + 1);
        digits += end - (i + 1);
        i = end;
    }
    // At least one digit before or after the point: "5." and ".5" pass, "." fails.
    if (digits == 0) return false;
    if (i < s.size() && s[i] == 'E') {
        size_t j = i + 1;
        if (j < s.size() && s[j] == '-') ++j;
        size_t end = skipDigits(s, j);
        // An E needs digits: "1E" and "1E-" fail.
        if (end == j) return false;
        i = end;
    }
    // Anything left over is refused, so "1E+5" and "1e5" are no numbers.
    if (i != s.size()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // A value out of range whose leading exponent, per decimalLeadingExponent, is not negative
        // is too large and refused. Otherwise it underflows and is read as 0.
        if (decimalLeadingExponent(s) >= 0) return false;
        value = 0.0L;
        return true;
    }
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

long double roundedPi()
{
    // Computed on first use and shared by every reader.
    static const long double value = roundTo15Digits(kPi);
    return value;
}

}  // namespace

bool parseOperand(std::string_view text, uint32_t resultCount, Operand& out)
{
    out = Operand{};
    if (text == "w" || text == "W") {
        out.kind = Operand::Kind::Frequency;
        return true;
    }
    if (text == "i") {
        out.kind = Operand::Kind::Pi;
        return true;
    }
    if (!text.empty() && text[0] == 'P') {
        out.kind = Operand::Kind::Parameter;
        return parseIndex(text.substr(1), out.index);
    }
    if (!text.empty() && text[0] == 'z') {
        out.kind = Operand::Kind::Result;
        // A slot must already be filled: with 3 slots, z3 passes and z4 fails.
        return parseIndex(text.substr(1), out.index) && out.index <= resultCount;
    }
    return parseNumber(text, out.number);
}

bool parseSignedOperand(std::string_view text, uint32_t resultCount, Operand& out)
{
    bool negative = !text.empty() && text[0] == '-';
    if (!parseOperand(negative ? text.substr(1) : text, resultCount, out)) return false;
    out.negative = negative;
    return true;
}

FormulaFault OperandReader::magnitude(const Operand& op, long double& value) const
{
    switch (op.kind) {
    case Operand::Kind::Number:
        value = op.number;
        break;
    case Operand::Kind::Frequency:
        value = w_;
        break;
    case Operand::Kind::Pi:
        value = kPi;
        break;
    case Operand::Kind::Parameter:
        // Parameters are checked against the given span here, not at parsing. Result indices were
        // already bounded by resultCount in parseOperand.
        if (op.index > parameters_.size()) return FormulaFault::Operand;
        value = parameters_[op.index - 1];
        break;
    case Operand::Kind::Result:
        value = results_[op.index - 1];
        break;
    }
    return std::isfinite(value) ? FormulaFault::None : FormulaFault::Operand;
}

FormulaFault OperandReader::exact(const Operand& op, long double& value) const
{
    FormulaFault fault = magnitude(op, value);
    if (op.negative) value = -value;
    return fault;
}

FormulaFault OperandReader::rounded(const Operand& op, long double& value)
{
    FormulaFault fault = FormulaFault::None;
    switch (op.kind) {
    case Operand::Kind::Number:
        value = op.number;
        break;
    case Operand::Kind::Pi:
        value = roundedPi();
        break;
    case Operand::Kind::Frequency:
        // w is rounded on its first use in this reader and reused afterwards.
        if (!wRounded_) {
            if ((fault = magnitude(op, roundedW_)) != FormulaFault::None) return fault;
            roundedW_ = roundTo15Digits(roundedW_);
            wRounded_ = true;
        }
        value = roundedW_;
        break;
    case Operand::Kind::Parameter: {
        uint32_t i = op.index - 1;
        // P1 ... P32 map to bits 0 ... 31 of roundedMask_, so P3 uses bit 2. Higher parameters are
        // rounded again on every use.
        bool cached = i < kCachedParameters;
        if (cached && (roundedMask_ >> i & 1u)) {
            value = roundedParameters_[i];
            break;
        }
        if ((fault = magnitude(op, value)) != FormulaFault::None) return fault;
        value = roundTo15Digits(value);
        if (cached) {
            roundedParameters_[i] = value;
            roundedMask_ |= 1u << i;
        }
        break;
    }
    case Operand::Kind::Result:
        // A result is rounded on each read and is not cached.
        value = roundTo15Digits(results_[op.index - 1]);
        break;
    }
    if (op.negative) value = -value;
    return FormulaFault::None;
}

}  // namespace quorv
