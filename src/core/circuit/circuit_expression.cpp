/*
 * Text helpers over the circuit expression, where each element appears as its letter followed by
 * its ordinal.
 */
#include "circuit/circuit_expression.h"

#include <cctype>

namespace quorv {

std::string replaceWholeName(std::string_view expression, std::string_view name, std::string_view replacement)
{
    std::string out;
    out.reserve(expression.size() + replacement.size());
    size_t i = 0;
    while (i < expression.size()) {
        bool match = expression.compare(i, name.size(), name) == 0;
        if (match) {
            size_t end = i + name.size();
            // A name counts only if no letter or digit precedes it and no digit follows: replacing
            // R1 in (R10*R1) skips the first R1, whose next character is 0, and replaces the
            // second; scanning resumes after the match, so a replacement is never rescanned.
            bool digitBefore = i > 0 && std::isalnum(static_cast<unsigned char>(expression[i - 1]));
            bool digitAfter = end < expression.size() && std::isdigit(static_cast<unsigned char>(expression[end]));
            match = !digitBefore && !digitAfter;
        }
        if (match) {
            out += replacement;
            i += name.size();
        } else {
            out += expression[i++];
        }
    }
    return out;
}

ElementCounts countKinds(std::string_view expression)
{
    ElementCounts counts{};
    for (char c : expression)
        if (auto kind = kindFromLetter(c)) ++counts[static_cast<size_t>(*kind)];
    return counts;
}

}  // namespace quorv
