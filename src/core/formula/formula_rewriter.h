#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formula/formula_operand.h"
#include "formula/formula_functions.h"
#include "formula/formula_result.h"
#include "formula/formula_text.h"

namespace quorv {

// The rewriting evaluation of a translated formula. Function calls are taken
// from the end of the text, then parenthesised groups from the last "(", then
// the operator passes "^" (from its rightmost occurrence: 2^3^2 = 2^9), "/" (from
// its leftmost: 8/4/2 = (8/4)/2), "*" (from its rightmost) and the
// sum of the remaining terms; every call, operation and sum fills the next result
// slot and is replaced in the text by "z" and the slot number, until one operand
// is left. The path through the text depends on the text alone, never on values,
// so the sink decides what a step does: compute it at once (FormulaEngine) or
// record it for a later replay (CompiledFormula). A sink provides
//   FormulaFault function(char letter, const Operand& argument, uint32_t slot);
//   FormulaFault binary(char op, const Operand& left, const Operand& right, uint32_t slot);
//   FormulaFault sum(std::span<const Operand> terms, uint32_t slot);
//   FormulaFault result(const Operand& value);
// and the rewriting stops at the first fault a sink or the text gives.
template <typename Sink>
class FormulaRewriter {
public:
    explicit FormulaRewriter(Sink& sink) : sink_(sink) {}

    FormulaFault run(std::string text)
    {
        // Result tokens are the engine's own; a typed "z" would alias a slot.
        if (text.find('z') != std::string::npos) return FormulaFault::Syntax;
        FormulaFault fault = functions(text);
        if (fault == FormulaFault::None) fault = groups(text);
        Operand value;
        if (fault == FormulaFault::None) fault = reduce(text, value);
        if (fault == FormulaFault::None) fault = sink_.result(value);
        return fault;
    }

private:
    static constexpr auto npos = std::string::npos;

    FormulaFault nextSlot(uint32_t& slot)
    {
        if (slots_ >= kMaxFormulaResults) return FormulaFault::TooManyResults;
        slot = ++slots_;
        return FormulaFault::None;
    }

    // Scanning from the end meets inner and later calls first, so an argument
    // holds no function letter when its call is evaluated.
    FormulaFault functions(std::string& text)
    {
        for (size_t i = text.size(); i-- > 0;) {
            if (!isFunctionLetter(text[i])) continue;
            if (i + 1 >= text.size() || text[i + 1] != '(') return FormulaFault::Syntax;
            size_t close = formula_text::matchingParenthesis(text, i + 1);
            if (close == npos) return FormulaFault::Syntax;
            if (!formula_text::opensTerm(text, i) || !formula_text::closesTerm(text, close))
                return FormulaFault::Syntax;
            std::string argument = text.substr(i + 2, close - i - 2);
            Operand value;
            FormulaFault fault = groups(argument);
            if (fault == FormulaFault::None) fault = reduce(argument, value);
            uint32_t slot = 0;
            if (fault == FormulaFault::None) fault = nextSlot(slot);
            if (fault == FormulaFault::None) fault = sink_.function(text[i], value, slot);
            if (fault != FormulaFault::None) return fault;
            text.replace(i, close - i + 1, formula_text::resultToken(slot));
        }
        return FormulaFault::None;
    }

    // The innermost groups, from the last "(": each is replaced by what its
    // content reduces to (a group of one operand just loses its parentheses).
    FormulaFault groups(std::string& text)
    {
        size_t end = text.size();
        while (end > 0) {
            size_t open = text.rfind('(', end - 1);
            if (open == npos) break;
            size_t close = text.find(')', open);
            if (close == npos) return FormulaFault::Syntax;
            if (!formula_text::opensTerm(text, open) || !formula_text::closesTerm(text, close))
                return FormulaFault::Syntax;
            std::string content = text.substr(open + 1, close - open - 1);
            Operand ignored;
            if (FormulaFault fault = reduce(content, ignored); fault != FormulaFault::None) return fault;
            text.replace(open, close - open + 1, content);
            end = open;
        }
        return text.find(')') == npos ? FormulaFault::None : FormulaFault::Syntax;
    }

    // The operator passes and the sum on a text without parentheses; the text is
    // left as one signed operand, which value receives.
    FormulaFault reduce(std::string& text, Operand& value)
    {
        // Powers group from the right; quotients read from the left, so that a
        // chain of divisions divides by every divisor; products group either way.
        for (char op : {'^', '/', '*'}) {
            for (size_t at; (at = op == '/' ? text.find(op) : text.rfind(op)) != npos;) {
                if (FormulaFault fault = operation(text, at); fault != FormulaFault::None) return fault;
            }
        }
        return sum(text, value);
    }

    FormulaFault operation(std::string& text, size_t at)
    {
        // Right operand: a leading "--" is removed, "-+" loses its "+", a "-" belongs to it.
        size_t right = at + 1;
        if (text.compare(right, 2, "--") == 0)
            text.erase(right, 2);
        else if (text.compare(right, 2, "-+") == 0)
            text.erase(right + 1, 1);
        size_t rightBody = right < text.size() && text[right] == '-' ? right + 1 : right;
        size_t rightEnd = formula_text::operandEnd(text, rightBody);
        // Left operand: a "-" belongs to it at the start or after another operator.
        size_t left = formula_text::operandStart(text, at);
        if (left > 0 && text[left - 1] == '-' && (left == 1 || formula_text::separates(text, left - 2))) --left;

        Operand a, b;
        if (!parseSignedOperand(std::string_view(text).substr(left, at - left), slots_, a) ||
            !parseSignedOperand(std::string_view(text).substr(right, rightEnd - right), slots_, b))
            return FormulaFault::Operand;
        uint32_t slot = 0;
        FormulaFault fault = nextSlot(slot);
        if (fault == FormulaFault::None) fault = sink_.binary(text[at], a, b, slot);
        if (fault == FormulaFault::None) text.replace(left, rightEnd - left, formula_text::resultToken(slot));
        return fault;
    }

    FormulaFault sum(std::string& text, Operand& value)
    {
        formula_text::normaliseSigns(text);
        if (!text.empty() && text[0] == '+') text.erase(0, 1);
        terms_.clear();
        size_t i = 0;
        bool negative = i < text.size() && text[i] == '-';
        if (negative) ++i;
        for (;;) {
            size_t end = formula_text::operandEnd(text, i);
            Operand term;
            if (!parseOperand(std::string_view(text).substr(i, end - i), slots_, term)) return FormulaFault::Operand;
            term.negative = negative;
            terms_.push_back(term);
            if (end == text.size()) break;
            negative = text[end] == '-';
            i = end + 1;
            if (!negative && i < text.size() && text[i] == '-') {  // "+-" is a minus
                negative = true;
                ++i;
            }
        }
        if (terms_.size() == 1) {
            value = terms_[0];
            return FormulaFault::None;
        }
        uint32_t slot = 0;
        FormulaFault fault = nextSlot(slot);
        if (fault == FormulaFault::None) fault = sink_.sum(terms_, slot);
        if (fault != FormulaFault::None) return fault;
        text = formula_text::resultToken(slot);
        value = Operand{Operand::Kind::Result, false, slot, 0.0L};
        return FormulaFault::None;
    }

    Sink& sink_;
    uint32_t slots_ = 0;
    std::vector<Operand> terms_;
};

}  // namespace quorv
