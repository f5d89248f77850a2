/*
 * Turns a user's formula into the engine's letter form. Blanks are removed, then each function
 * name and pi collapse to one letter. The scan runs from the end, so a replacement never shifts
 * the positions still to be scanned.
 */
#include "formula/formula_translate.h"

namespace quorv {
namespace {

struct FunctionName {
    std::string_view name;
    bool notBeforeH;  // "cos" must not be the start of "cosh", and so on
    char letter;
};

// The order of the tests at each position.
constexpr FunctionName kNames[] = {
    {"cos", true, 'C'},   {"sin", true, 'S'},    {"tan", true, 'T'},    {"cotn", true, 'N'},   {"cosh", false, 'H'},
    {"sinh", false, 'M'}, {"tanh", false, 'G'},  {"cotnh", false, 'B'}, {"ln", false, 'L'},    {"log", false, 'D'},
    {"exp", false, 'A'},  {"arctn", false, 'O'}, {"arcsn", false, 'F'}, {"arccn", false, 'J'}, {"pi", false, 'i'},
};

bool matchesAt(const std::string& text, size_t i, const FunctionName& f)
{
    if (text.compare(i, f.name.size(), f.name) != 0) return false;
    size_t after = i + f.name.size();
    // In "sinh(x)" the test for "sin" fails at position 0 because "h" follows. "sinh" then matches
    // there and gives "M(x)".
    return !f.notBeforeH || after >= text.size() || text[after] != 'h';
}

}  // namespace

std::string translateFormula(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    for (size_t i = out.size(); i-- > 0;) {
        for (const FunctionName& f : kNames) {
            if (matchesAt(out, i, f)) {
                out.replace(i, f.name.size(), 1, f.letter);
                break;
            }
        }
    }
    return out;
}

}  // namespace quorv
