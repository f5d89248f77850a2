#include "formula/formula_preprocess.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The "p" of the names "exp" and "pi" is no parameter.
bool isNameLetter(const std::string& t, size_t i)
{
    bool ofExp = i >= 2 && t[i - 2] == 'e' && t[i - 1] == 'x';
    bool ofPi = i + 1 < t.size() && t[i + 1] == 'i';
    return ofExp || ofPi;
}

void upperCaseParameters(std::string& t)
{
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == 'p' && !isNameLetter(t, i)) t[i] = 'P';
}

// A minus in front of a parameter or of w becomes a multiplication by -1, so that
// "-P1^2" is -(P1^2).
void expandMinus(std::string& t)
{
    const size_t length = t.size();
    for (size_t i = 1; i + 1 < length; ++i) {
        if (t[i] == 'P' && t[i - 1] == '-') t.insert(i, "1*");
        if (t[i] == 'w' && t[i - 1] == '-') t.insert(i, "1*");
    }
}

// Collects the parameter numbers of a text; false when a reference is not one of
// P1 ... Pk (a number not starting with 1 ... 9, or beyond k).
bool collectParameters(const std::string& t, int k, std::vector<int64_t>& used)
{
    bool fits = true;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != 'P' && (t[i] != 'p' || isNameLetter(t, i))) continue;
        if (t[i + 1] < '1' || t[i + 1] > '9') {
            fits = false;
            continue;
        }
        int64_t n = 0;
        for (size_t j = i + 1; j < t.size() && isDigit(t[j]); ++j)
            n = std::min<int64_t>(n * 10 + (t[j] - '0'), INT64_C(1) << 40);
        if (n > k)
            fits = false;
        else
            used.push_back(n);
    }
    return fits;
}

}  // namespace

std::optional<std::string> preprocessFormulas(std::string& reFormula, std::string& negImFormula, int k)
{
    for (std::string* t : {&reFormula, &negImFormula}) {
        upperCaseParameters(*t);
        expandMinus(*t);
    }
    std::vector<int64_t> used;
    bool fits = collectParameters(reFormula, k, used);
    fits = collectParameters(negImFormula, k, used) && fits;
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // Every number in used lies in 1 ... k, so all of P1 ... Pk occur when there are k of them.
    if (fits && static_cast<int64_t>(used.size()) >= std::max(k, 0)) return std::nullopt;
    return "Parser error: number of parameters misfit in U[" + std::to_string(k) + "]";
}

}  // namespace quorv
