/*
 * Turns a circuit expression into an evaluation plan. compilePlan lays out the element slots and
 * their parameter offsets in catalogue order. renumberExpression then replaces each element name
 * with its decimal index. compileSteps reduces that text one operator at a time: each step records
 * its two operands and writes a new node numbered N + k back into the text, so the last node is
 * the whole circuit. Renumbering must come first, because compileSteps reads only digits as
 * operands.
 */
#include "evaluation/evaluation_plan.h"

#include "circuit/circuit_expression.h"
#include "support/error.h"

namespace quorv {
namespace {

bool isDelimiter(char c) { return c == '(' || c == ')' || c == '*' || c == '^'; }
bool isParenthesis(char c) { return c == '(' || c == ')'; }

// At most nine digits keeps the value below 10^9, so it cannot overflow uint32_t. limit is the
// count of nodes that exist so far, so an operand must name an element or an earlier step.
uint32_t readNode(const std::string& text, size_t limit)
{
    if (text.empty() || text.size() > 9) throw Error("Invalid circuit expression");
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw Error("Invalid circuit expression");
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value >= limit) throw Error("Invalid circuit expression");
    return value;
}

}  // namespace

std::string renumberExpression(const std::string& expression, const ElementCounts& counts)
{
    std::string working = expression;
    size_t index = 0;
    // The index runs on across kinds, so the names of the first kind get 0 ... n - 1 and the next
    // kind continues from n.
    for (const ElementSpec& spec : elementCatalogue()) {
        for (size_t ordinal = 1; ordinal <= counts[static_cast<size_t>(spec.kind)]; ++ordinal, ++index)
            working = replaceWholeName(working, spec.letter + std::to_string(ordinal), std::to_string(index));
    }
    return working;
}

std::vector<PlanStep> compileSteps(const std::string& working, size_t elementCount)
{
    std::string s = working;
    std::vector<PlanStep> steps;
    // An expression of N elements needs N - 1 steps; with 0 or 1 elements the loop does not run
    // and no steps are made.
    steps.reserve(elementCount > 0 ? elementCount - 1 : 0);
    for (size_t k = 0; k + 1 < elementCount; ++k) {
        // The search starts at 1 because an operator needs a character before it. An operator
        // counts only if neither neighbour is a parenthesis, so both operands are plain numbers.
        // In "(0*(3^(1*2)))" with N = 4, the first step is 1*2, which becomes node 4, giving
        // "(0*(3^4))"; then 3^4 becomes node 5 and 0*5 becomes node 6, which is 2N - 2.
        size_t i = 1;
        while (i + 1 < s.size() &&
               !((s[i] == '*' || s[i] == '^') && !isParenthesis(s[i - 1]) && !isParenthesis(s[i + 1])))
            ++i;
        if (i + 1 >= s.size()) throw Error("Invalid circuit expression");
        size_t leftStart = i;
        while (leftStart > 0 && !isDelimiter(s[leftStart - 1])) --leftStart;
        size_t rightEnd = i + 1;
        while (rightEnd < s.size() && !isDelimiter(s[rightEnd])) ++rightEnd;
        const size_t limit = elementCount + k;
        PlanStep step{readNode(s.substr(leftStart, i - leftStart), limit),
                      readNode(s.substr(i + 1, rightEnd - i - 1), limit),
                      s[i] == '*' ? NodeForm::Impedance : NodeForm::Admittance};
        steps.push_back(step);
        std::string node = std::to_string(elementCount + k);
        // A bracketed pair such as "(1*2)" is replaced together with its parentheses, and an
        // opening one must have its closing partner. A pair without parentheses has only its
        // operands and operator replaced.
        if (leftStart > 0 && s[leftStart - 1] == '(') {
            if (rightEnd >= s.size() || s[rightEnd] != ')') throw Error("Invalid circuit expression");
            s.replace(leftStart - 1, rightEnd - leftStart + 2, node);
        } else {
            s.replace(leftStart, rightEnd - leftStart, node);
        }
    }
    return steps;
}

EvaluationPlan compilePlan(const std::string& expression, size_t uCount)
{
    EvaluationPlan plan;
    plan.counts = countKinds(expression);
    plan.uCount = uCount;
    uint32_t parameter = 0;
    uint32_t firstUser = 0;
    bool userSeen = false;
    for (const ElementSpec& spec : elementCatalogue()) {
        size_t count = plan.counts[static_cast<size_t>(spec.kind)];
        for (size_t i = 0; i < count; ++i) {
            // The formulas are one pair: every element they evaluate reads the block of the first.
            if (spec.fromFormulas() && userSeen) {
                plan.elements.push_back({spec.kind, firstUser, nullptr, nullptr});
            } else {
                if (spec.fromFormulas()) {
                    userSeen = true;
                    firstUser = parameter;
                }
                plan.elements.push_back({spec.kind, parameter, spec.plain, spec.guarded});
            }
            // The offset also advances for formula elements that share the first block, so each
            // still holds its own parameters in the vector.
            parameter += static_cast<uint32_t>(parametersPerElement(spec.kind, uCount));
        }
    }
    plan.parameterCount = parameter;
    plan.steps = compileSteps(renumberExpression(expression, plan.counts), plan.elements.size());
    return plan;
}

}  // namespace quorv
