/*
 * Scans translated formula text for the rewriter. It finds operand bounds, checks that a call or
 * group stands alone as a term, matches parentheses, folds runs of signs and builds result tokens.
 */
#include "formula/formula_text.h"

namespace quorv::formula_text {

bool isExponentSign(std::string_view t, size_t i)
{
    // In "2.5E-3" the "-" belongs to the number. In "PE-1" it separates, because the E follows
    // neither a digit nor a point.
    if (t[i] != '-' || i < 2 || t[i - 1] != 'E') return false;
    char before = t[i - 2];
    return (before >= '0' && before <= '9') || before == '.';
}

size_t operandEnd(std::string_view t, size_t i)
{
    while (i < t.size() && !separates(t, i)) ++i;
    return i;
}

size_t operandStart(std::string_view t, size_t i)
{
    while (i > 0 && !separates(t, i - 1)) --i;
    return i;
}

bool opensTerm(std::string_view t, size_t i) { return i == 0 || t[i - 1] == '(' || separates(t, i - 1); }

bool closesTerm(std::string_view t, size_t i) { return i + 1 == t.size() || t[i + 1] == ')' || isOperator(t[i + 1]); }

size_t matchingParenthesis(std::string_view t, size_t i)
{
    size_t depth = 0;
    // Counts depth from the "(" at i. For "(a(b))c" from 0 it returns 5.
    for (; i < t.size(); ++i) {
        if (t[i] == '(')
            ++depth;
        else if (t[i] == ')' && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

void normaliseSigns(std::string& t)
{
    std::string out;
    out.reserve(t.size());
    for (char c : t) {
        bool sign = c == '+' || c == '-';
        // Example: "a-+-b" first becomes "a-", because the "+" after "-" is dropped. The next "-"
        // then merges with that "-" into "+", giving "a+b". "a+-b" stays as it is.
        while (sign && !out.empty() && (out.back() == '+' || out.back() == '-')) {
            char before = out.back();
            if (before == '-' && c == '+') break;  // "-+" is "-": c is dropped below
            if (before == '+' && c == '-') break;  // "+-" stays
            out.pop_back();                        // "--" and "++" are "+"
            c = '+';
        }
        if (sign && !out.empty() && out.back() == '-' && c == '+') continue;
        out.push_back(c);
    }
    t = std::move(out);
}

std::string resultToken(uint32_t slot)
{
    std::string token(1, 'z');
    token += std::to_string(slot);
    return token;
}

}  // namespace quorv::formula_text
