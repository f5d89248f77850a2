/*
 * Turns a circuit expression and a DRT result into parameter start values. A recursive parser
 * builds a tree of named elements and series or parallel groups, and it flattens nested groups of
 * the same kind. drtStartValues then requires a series of at most one bare resistor plus parallel
 * pairs of a resistor with a capacitor or CPE. It matches those pairs with the DRT peaks and
 * computes R, C or P from each peak. Any other shape, or too few peaks, returns a failure text and
 * no values.
 */
#include "analysis/drt_start_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quorv::app {
namespace {

// A node of the circuit expression: a named element, or a series ('*') or
// parallel ('^') group of nodes.
struct Node {
    // Set only for leaves; groups keep it empty.
    std::string name;
    // '*' or '^' for a group of two or more children; 0 for a leaf.
    char op = 0;
    std::vector<Node> children;
};

// Parses "(A*(B^C))"; nullopt for text it does not understand.
std::optional<Node> parse(const std::string& s, size_t& at)
{
    if (at >= s.size()) return std::nullopt;
    if (s[at] != '(') {
        Node leaf;
        while (at < s.size() && std::isalnum(static_cast<unsigned char>(s[at]))) leaf.name += s[at++];
        if (leaf.name.empty()) return std::nullopt;
        return leaf;
    }
    ++at;
    Node group;
    while (true) {
        std::optional<Node> child = parse(s, at);
        // The text ended before the group's ')'.
        if (!child || at >= s.size()) return std::nullopt;
        group.children.push_back(std::move(*child));
        const char c = s[at++];
        if (c == ')') break;
        // Each group keeps one connection throughout, so "(A*B^C)" fails.
        if ((c != '*' && c != '^') || (group.op != 0 && group.op != c)) return std::nullopt;
        group.op = c;
    }
    // A group of one child, as "(R1)", is replaced by that child.
    if (group.children.size() == 1) return std::move(group.children.front());
    // A nested group of the same connection is part of this one.
    std::vector<Node> flat;
    // Children were already flattened by their own parse, so one level suffices: "(R1*(R2*C1))"
    // becomes the series R1, R2, C1.
    for (Node& child : group.children) {
        if (child.op == group.op)
            for (Node& grandchild : child.children) flat.push_back(std::move(grandchild));
        else
            flat.push_back(std::move(child));
    }
    group.children = std::move(flat);
    return group;
}

// This is the first letter of a leaf's name ('R', 'C', 'P'); any group gives 0.
char kindOf(const Node& n) { return n.op == 0 && !n.name.empty() ? n.name.front() : 0; }

}  // namespace

DrtStartValues drtStartValues(const std::string& expression, const DrtResult& drt,
                              const std::function<std::optional<double>(const std::string&)>& exponent)
{
    DrtStartValues out;
    const std::string mismatch =
        "Use the peaks with a circuit of a series resistor and R||C or R||CPE blocks in series";
    size_t at = 0;
    std::optional<Node> root = parse(expression, at);
    // A single element or a parallel group at the top does not match; the circuit must be a
    // series.
    if (!root || root->op != '*') {
        out.failure = mismatch;
        return out;
    }
    std::optional<std::string> ohmic;
    std::vector<std::pair<std::string, std::string>> blocks;  // resistor, capacitor or CPE
    for (const Node& term : root->children) {
        // Only the first bare resistor is taken; a second one falls through to the failure branch.
        if (kindOf(term) == 'R' && !ohmic) {
            ohmic = term.name;
        } else if (term.op == '^' && term.children.size() == 2) {
            const Node* r = nullptr;
            const Node* c = nullptr;
            for (const Node& child : term.children) {
                // With two resistors, r takes the second and c stays null, so the pair fails
                // below.
                if (kindOf(child) == 'R')
                    r = &child;
                else if (kindOf(child) == 'C' || kindOf(child) == 'P')
                    c = &child;
            }
            if (!r || !c) {
                out.failure = mismatch;
                return out;
            }
            blocks.emplace_back(r->name, c->name);
        } else {
            out.failure = mismatch;
            return out;
        }
    }
    if (blocks.empty()) {
        out.failure = mismatch;
        return out;
    }
    // More peaks than blocks are allowed; only the most resistive ones are used.
    if (drt.peaks.size() < blocks.size()) {
        out.failure = "The distribution has " + std::to_string(drt.peaks.size()) + " peaks for " +
                      std::to_string(blocks.size()) + " R||C blocks";
        return out;
    }
    // The most resistive peaks, from short to long tau.
    std::vector<DrtPeak> peaks = drt.peaks;
    // For example, peaks (tau, R) of (1e-3, 5), (1e-1, 20) and (1e-5, 10) with two blocks keep R
    // 20 and 10. Ordered by tau, they give (1e-5, 10) to the first block and (1e-1, 20) to the
    // second. stable_sort keeps the input order among equal resistances.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const DrtPeak& a, const DrtPeak& b) { return a.resistance > b.resistance; });
    peaks.resize(blocks.size());
    std::sort(peaks.begin(), peaks.end(), [](const DrtPeak& a, const DrtPeak& b) { return a.tau < b.tau; });
    // The series resistor, when present, comes first in the values with R_inf.
    if (ohmic) out.values.emplace_back(*ohmic, drt.ohmicResistance);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const double r = peaks[i].resistance, tau = peaks[i].tau;
        out.values.emplace_back(blocks[i].first, r);
        const std::string& c = blocks[i].second;
        if (c.front() == 'C') {
            // For example, tau 1e-3 s and R 10 Ohm give C = 1e-4 F.
            out.values.emplace_back(c, tau / r);
        } else {
            // A CPE named "P1" looks up "n1"; an unknown n counts as 1, which gives the
            // capacitor's formula. With tau 1e-3, n 0.5 and R 10, P = 0.0316 / 10 ≈ 3.16e-3.
            const std::string nName = "n" + c.substr(1);
            const double n = exponent(nName).value_or(1.0);
            out.values.emplace_back(c, std::pow(tau, n) / r);
        }
    }
    return out;
}

}  // namespace quorv::app
