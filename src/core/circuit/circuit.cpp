/*
 * Keeps one circuit in four forms that change together: the circuit code, the parenthesised
 * expression, the placed-element list and the board layout. place is the only step that grows
 * them, after checking the once-per-circuit rule, the element limit and the clicked element.
 * replay clears all four and sends each record of a code back through place, and editElement
 * rewrites one letter of the code with editedCode and replays it. A code is the first letter and
 * '*', then one 'parent-letter-mode-index*' record per insertion.
 */
#include "circuit/circuit.h"

#include <algorithm>

#include "circuit/circuit_expression.h"
#include "support/error.h"
#include "text/number_parse.h"
#include "text/printable_text.h"
#include "text/split.h"

namespace quorv {
namespace {

[[noreturn]] void conversionError(const std::string& text)
{
    throw Error("'" + printableText(text) + "' is not a valid integer value");
}

// Only text that parseInteger reads and that is neither empty nor starts with a blank passes;
// anything else raises the conversion message quoting the text.
int readField(const std::string& text)
{
    auto value = parseInteger(text);
    if (!value || text.empty() || text[0] == ' ') conversionError(text);
    return *value;
}

// A second element of a once-per-circuit kind, named by the kind's name.
[[noreturn]] void raiseNotAdmitted(ElementKind kind)
{
    throw Error(std::string("A circuit holds at most one ") + elementSpec(kind).kindName + " element");
}

}  // namespace

bool Circuit::hasUserElement() const
{
    return std::any_of(elements_.begin(), elements_.end(),
                       [](const PlacedElement& e) { return elementSpec(e.kind).fromFormulas(); });
}

// replaced compares as an optional: with nullopt no index equals it, so any existing element of a
// once-per-circuit kind refuses another; with an index the element there is left out, so a U may
// be edited into a U.
bool Circuit::admits(ElementKind kind, std::optional<size_t> replaced) const
{
    if (!elementSpec(kind).onePerCircuit) return true;
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].kind == kind && i != replaced) return false;
    return true;
}

ElementCounts Circuit::counts() const
{
    ElementCounts counts{};
    for (const PlacedElement& e : elements_) ++counts[static_cast<size_t>(e.kind)];
    return counts;
}

void Circuit::place(ElementKind kind, size_t clicked, InsertionMode mode)
{
    if (!admits(kind)) raiseNotAdmitted(kind);
    if (elements_.size() >= kMaxElements)
        throw Error("A circuit holds at most " + std::to_string(kMaxElements) + " elements");
    if (!empty() && clicked >= elements_.size())
        throw Error("Element " + std::to_string(clicked) + " is not on the board");
    const ElementSpec& spec = elementSpec(kind);
    // Example: with two R elements placed, a new R gets ordinal 3, name R3 and caption R3.
    size_t ordinal = counts()[static_cast<size_t>(kind)] + 1;
    PlacedElement element{kind, ordinal, spec.letter + std::to_string(ordinal), spec.caption + std::to_string(ordinal)};

    if (empty()) {
        code_ = std::string(1, spec.letter) + "*";
        expression_ = element.name;
        board_.placeFirst(element.caption);
    } else {
        // Example: adding R in series at element 0 of 'C*' appends '0-R-1-1*': parent, letter,
        // mode number and the new element's index, which is the list size before the push.
        code_ += std::to_string(clicked) + "-" + spec.letter + "-" + std::to_string(static_cast<int>(mode)) + "-" +
                 std::to_string(elements_.size()) + "*";
        const std::string& x = elements_[clicked].name;
        const char op = mode == InsertionMode::Series ? '*' : '^';
        // That insertion turns expression C1 into (C1*R1); in parallel it gives (C1^R1).
        expression_ = replaceWholeName(expression_, x, "(" + x + op + element.name + ")");
        if (mode == InsertionMode::Series)
            board_.placeSeries(static_cast<int>(clicked), element.caption);
        else
            board_.placeParallel(static_cast<int>(clicked), element.caption);
    }
    elements_.push_back(std::move(element));
}

void Circuit::clear()
{
    code_.clear();
    expression_.clear();
    elements_.clear();
    board_.clear();
}

void Circuit::replay(const std::string& code)
{
    clear();
    if (code.empty()) throw Error("Empty circuit code");
    // If the first letter is not a code letter nothing is placed, and every later record with a
    // known letter then fails as not on the board.
    if (auto kind = kindFromLetter(code[0])) place(*kind);
    // Records are read by position: erasing each one from the front of the text
    // would make a long hand-edited code quadratic.
    size_t at = std::min<size_t>(2, code.size());
    // Reading starts after the first letter and its '*', or at the end of a one-character code;
    // text after the last '*' is ignored.
    while (true) {
        size_t star = code.find('*', at);
        if (star == std::string::npos) break;
        std::string record = code.substr(at, star - at);
        at = star + 1;
        std::vector<std::string> fields = splitAt(record, '-');
        if (fields.size() < 4) conversionError(record);
        int parent = readField(fields[0]);
        int mode = readField(fields[2]);
        // The fourth field, the element's own number, is implied by the order and skipped.
        if (parent < 0 || static_cast<size_t>(parent) > kMaxParent)
            throw Error("Parent element " + fields[0] + " cannot be replayed (at most 255)");
        if (mode != 1 && mode != 2) throw Error("Invalid insertion mode " + fields[2] + " in the circuit code");
        auto kind = fields[1].size() == 1 ? kindFromLetter(fields[1][0]) : std::nullopt;
        // A record with an unknown letter is consumed but places nothing, so it takes no element
        // number.
        if (!kind) continue;
        if (static_cast<size_t>(parent) >= elements_.size())
            throw Error("Element " + fields[0] + " of the circuit code is not on the board");
        place(*kind, static_cast<size_t>(parent), static_cast<InsertionMode>(mode));
    }
    // The code is the replayed text, unless nothing at all could be placed.
    if (!empty()) code_ = code;
}

std::string Circuit::editedCode(const std::string& code, size_t element, char letter)
{
    std::string edited = code;
    if (element == 0) {
        if (!edited.empty()) edited[0] = letter;
        return edited;
    }
    std::string record = std::to_string(element);
    record.insert(record.begin(), '-');
    record += '*';
    size_t at = edited.find(record);
    // For element 1 of 'C*0-R-1-1*' the search finds '-1*' at 7 and the letter sits at 4; this
    // relies on the one-digit mode field and on the record's index field equalling element.
    if (at != std::string::npos && at >= 3) edited[at - 3] = letter;
    return edited;
}

void Circuit::editElement(size_t element, ElementKind kind)
{
    if (element >= elements_.size()) throw Error("Element " + std::to_string(element) + " is not on the board");
    if (!admits(kind, element)) raiseNotAdmitted(kind);
    std::string edited = editedCode(code_, element, elementSpec(kind).letter);
    // replay clears first, so an edited code that fails leaves only the elements placed before the
    // failing record.
    replay(edited);
}

}  // namespace quorv
