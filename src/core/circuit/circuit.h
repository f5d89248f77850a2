#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "circuit/board_layout.h"
#include "circuit/element_catalogue.h"

namespace quorv {

enum class InsertionMode : uint8_t { Series = 1, Parallel = 2 };

struct PlacedElement {
    ElementKind kind;
    size_t ordinal;       // within its kind, from 1
    std::string name;     // code letter + ordinal: the token of the circuit expression
    std::string caption;  // the text drawn on the board
};

// The circuit in its three synchronous forms: the circuit code (the insertions in
// order), the fully parenthesised circuit expression and the board drawing. A
// circuit is a tree: each insertion replaces one element X by the pair of X and
// the new element, in series or in parallel. Elements are numbered 0, 1, 2, ...
// in order of placement.
class Circuit {
public:
    // The largest parent number a circuit code can hold (one byte).
    static constexpr size_t kMaxParent = 255;
    // The most elements a circuit holds: far beyond any equivalent circuit, and
    // small enough that replaying a code (whose insertions rewrite the expression)
    // stays quick whatever a project file holds.
    static constexpr size_t kMaxElements = 1000;

    explicit Circuit(BoardLayout::CaptionMeasure measure = {}) : board_(std::move(measure)) {}

    const std::string& code() const { return code_; }
    const std::string& expression() const { return expression_; }
    const std::vector<PlacedElement>& elements() const { return elements_; }
    const BoardLayout& board() const { return board_; }
    void setCaptionMeasure(BoardLayout::CaptionMeasure measure) { board_.setCaptionMeasure(std::move(measure)); }
    size_t elementTotal() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    bool ready() const { return elements_.size() >= 2; }
    // The circuit holds an element whose impedance the user's formulas give.
    bool hasUserElement() const;
    // Whether an element of the kind may join the circuit, in place of element
    // `replaced` when one is given: a kind allowed once per circuit may not appear twice.
    bool admits(ElementKind kind, std::optional<size_t> replaced = std::nullopt) const;
    // Counts of the placed elements by kind.
    ElementCounts counts() const;

    // Places an element of the kind at element `clicked` in the given mode; on an
    // empty board it becomes the first element and clicked and mode are ignored.
    // Raises quorv::Error for a clicked element that does not exist, for a kind the
    // circuit does not admit (a second user-defined element) or beyond kMaxElements.
    void place(ElementKind kind, size_t clicked = 0, InsertionMode mode = InsertionMode::Series);

    // Clear Model: back to the empty board.
    void clear();

    // Rebuilds the circuit from a code on an empty board; afterwards the code is the
    // given text. A malformed record raises quorv::Error with a number-conversion
    // message; the elements placed up to it stay and stay consistent. Records whose
    // letter is none of the nine place nothing.
    void replay(const std::string& code);

    // Edit Element: changes element `element` to the kind by editing its letter in
    // the code and replaying it.
    void editElement(size_t element, ElementKind kind);

    // The code of edit: the code with the letter of element `element` replaced.
    static std::string editedCode(const std::string& code, size_t element, char letter);

private:
    std::string code_;
    std::string expression_;
    std::vector<PlacedElement> elements_;
    BoardLayout board_;
};

}  // namespace quorv
