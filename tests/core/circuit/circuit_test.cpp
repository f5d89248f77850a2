/*
 * Tests Circuit, which builds a circuit from a replayed code or from single placements and edits,
 * and keeps its code, its expression, its element captions and its board layout consistent. In a
 * code the records are separated by '*'; the first record is a bare letter, and each later record
 * is parent index, letter, mode and own number. In the expression '*' joins elements in series and
 * '^' joins them in parallel. Malformed codes stop the replay with an error but keep what was
 * placed before. Unknown letters are skipped without an error. The limits on element count and on
 * the user-defined element are enforced by both place and editElement.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_expression.h"
#include "support/error.h"

namespace quorv {
namespace {

// Collects the captions of the elements in placement order; these can differ from the letters used
// in the expression, for example CPE1 for P1.
std::vector<std::string> captions(const Circuit& c)
{
    std::vector<std::string> out;
    for (const PlacedElement& e : c.elements()) out.push_back(e.caption);
    return out;
}

TEST(Circuit, ReplaysTheFourElementExample)
{
    Circuit c;
    // Trace: "0-P-1-1" puts P1 in series (mode 1) after element 0, giving R1*P1. "1-R-2-2" puts R2
    // in parallel (mode 2) with element 1, P1. "2-W-1-3" then puts W1 in series after R2.
    c.replay("R*0-P-1-1*1-R-2-2*2-W-1-3*");
    EXPECT_EQ(captions(c), (std::vector<std::string>{"R1", "CPE1", "R2", "W1"}));
    EXPECT_EQ(c.expression(), "(R1*(P1^(R2*W1)))");
    EXPECT_EQ(c.code(), "R*0-P-1-1*1-R-2-2*2-W-1-3*");
}

TEST(Circuit, PlacingBuildsCodeAndExpression)
{
    Circuit c;
    // The first placement takes no parent and writes only the bare letter record.
    c.place(ElementKind::R);
    EXPECT_EQ(c.code(), "R*");
    EXPECT_EQ(c.expression(), "R1");
    c.place(ElementKind::R, 0, InsertionMode::Series);
    EXPECT_EQ(c.code(), "R*0-R-1-1*");
    EXPECT_EQ(c.expression(), "(R1*R2)");
}

TEST(Circuit, SeriesInsideAParallelBranchStaysInTheBranch)
{
    Circuit c;
    c.replay("R*0-C-1-1*1-R-2-2*");
    EXPECT_EQ(c.expression(), "(R1*(C1^R2))");
    // W is placed in series after element 2, R2, and the result nests inside the parallel branch
    // instead of joining the outer series.
    c.place(ElementKind::W, 2, InsertionMode::Series);
    EXPECT_EQ(c.expression(), "(R1*(C1^(R2*W1)))");
}

TEST(Circuit, NamesAreMatchedWhole)
{
    Circuit c;
    c.place(ElementKind::R);
    // This loop yields R1 through R10. Placing C in parallel with element 0 must then rewrite R1
    // as (R1^C1) and leave R10 alone, which a plain substring replacement would break.
    for (int i = 0; i < 9; ++i) c.place(ElementKind::R, static_cast<size_t>(i), InsertionMode::Series);
    ASSERT_NE(c.expression().find("R10"), std::string::npos);
    c.place(ElementKind::C, 0, InsertionMode::Parallel);
    EXPECT_NE(c.expression().find("(R1^C1)"), std::string::npos);
    EXPECT_NE(c.expression().find("R10)"), std::string::npos);
    EXPECT_EQ(replaceWholeName("(R1*R10)", "R1", "X"), "(X*R10)");
}

TEST(Circuit, EditElementChangesOneLetterAndKeepsTheEditedCode)
{
    // The index counts elements in record order: 0 changes the letter of the bare first record,
    // and 3 changes the letter of the fourth record.
    EXPECT_EQ(Circuit::editedCode("R*0-P-1-1*1-R-2-2*2-W-1-3*", 0, 'C'), "C*0-P-1-1*1-R-2-2*2-W-1-3*");
    EXPECT_EQ(Circuit::editedCode("R*0-P-1-1*1-R-2-2*2-W-1-3*", 3, 'G'), "R*0-P-1-1*1-R-2-2*2-G-1-3*");
    Circuit c;
    c.replay("R*0-P-1-1*1-R-2-2*2-W-1-3*");
    c.editElement(3, ElementKind::D);
    EXPECT_EQ(c.code(), "R*0-P-1-1*1-R-2-2*2-D-1-3*");
    // A D element shows the caption Ws1 but is called D1 in the expression. Numbering is kept per
    // kind, so W1 is gone once it is edited away.
    EXPECT_EQ(captions(c), (std::vector<std::string>{"R1", "CPE1", "R2", "Ws1"}));
    EXPECT_EQ(c.expression(), "(R1*(P1^(R2*D1)))");
}

struct BadCode {
    const char* name;
    const char* code;
    // This is the number of elements that must remain after the replay stops at the malformed
    // record.
    size_t elementsLeft;
};

// Makes gtest print the case name rather than the raw bytes of the struct.
void PrintTo(const BadCode& c, std::ostream* os) { *os << c.name; }

class MalformedReplay : public testing::TestWithParam<BadCode> {};

// A malformed record stops the replay with an error; what was placed before it
// stays, and the code describes exactly those elements.
TEST_P(MalformedReplay, StopsWithAnErrorAndKeepsAConsistentCircuit)
{
    Circuit c;
    EXPECT_THROW(c.replay(GetParam().code), Error);
    EXPECT_EQ(c.elementTotal(), GetParam().elementsLeft);
    Circuit again;
    // Replaying the surviving code in a fresh circuit must give the same expression. An empty code
    // is skipped because replaying "" throws, as the Empty case shows.
    if (!c.code().empty()) again.replay(c.code());
    EXPECT_EQ(again.expression(), c.expression());
}

// Each count is the number of records accepted before the bad one. For example, ParentNotPlaced
// names parent 7 when only elements 0 and 1 exist, so 2 elements stay.
const BadCode kBadCodes[] = {
    {"LetterForNumber", "R*0-C-1-1*X-R-1-2*", 2},
    {"MissingDash", "R*0-C-1-1*1R-1-2*", 2},
    {"ParentNotPlaced", "R*0-C-1-1*7-R-1-2*", 2},
    {"ParentAboveByte", "R*256-C-1-1*", 1},
    {"BadMode", "R*0-C-3-1*", 1},
    {"SecondUserElement", "U*0-U-1-1*", 1},
    {"Empty", "", 0},
};
INSTANTIATE_TEST_SUITE_P(Table, MalformedReplay, testing::ValuesIn(kBadCodes),
                         [](const auto& info) { return std::string(info.param.name); });

struct LenientCode {
    const char* name;
    const char* code;
    std::vector<std::string> captions;
};

void PrintTo(const LenientCode& c, std::ostream* os) { *os << c.name; }

class LenientReplay : public testing::TestWithParam<LenientCode> {};

// Records whose letter is none of the nine place nothing, and the element's own
// number (the fourth field) is not read; the code stays the replayed text.
TEST_P(LenientReplay, PlacesWhatTheRecordsName)
{
    Circuit c;
    c.replay(GetParam().code);
    EXPECT_EQ(captions(c), GetParam().captions);
    EXPECT_EQ(c.code(), GetParam().code);
}

// OwnNumberNotANumber shows that a fourth field of "x", or an empty one, still places the element.
const LenientCode kLenientCodes[] = {
    {"UnknownLetter", "R*0-X-1-1*0-C-1-2*", {"R1", "C1"}},
    {"LetterFieldOfTwo", "R*0-CC-1-1*0-C-1-2*", {"R1", "C1"}},
    {"EmptyLetterField", "R*0--1-1*0-C-1-2*", {"R1", "C1"}},
    {"OwnNumberNotANumber", "R*0-C-1-x*1-W-2-*", {"R1", "C1", "W1"}},
};
INSTANTIATE_TEST_SUITE_P(Table, LenientReplay, testing::ValuesIn(kLenientCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Circuit, HoldsAtMostTheElementLimit)
{
    Circuit c;
    c.place(ElementKind::R);
    // These kMaxElements - 1 series placements, plus the first, fill the circuit exactly. The next
    // placement throws and leaves the count unchanged.
    for (size_t i = 1; i < Circuit::kMaxElements; ++i) c.place(ElementKind::R, 0, InsertionMode::Series);
    EXPECT_THROW(c.place(ElementKind::C, 0, InsertionMode::Series), Error);
    EXPECT_EQ(c.elementTotal(), Circuit::kMaxElements);
}

// The user-defined element is allowed once per circuit: a second one is refused when
// placed and when another element is edited into one, but the element may be edited
// into its own kind again.
TEST(Circuit, AdmitsTheUserDefinedElementOnce)
{
    Circuit c;
    c.replay("R*0-U-1-1*1-C-2-2*");
    EXPECT_TRUE(c.hasUserElement());
    // With no index admits asks about a new element. With an index it asks about editing that
    // element, and index 1 is the U itself, so it is admitted.
    EXPECT_FALSE(c.admits(ElementKind::U));
    EXPECT_FALSE(c.admits(ElementKind::U, 2));
    EXPECT_TRUE(c.admits(ElementKind::U, 1));
    EXPECT_TRUE(c.admits(ElementKind::R));
    try {
        c.place(ElementKind::U, 0, InsertionMode::Series);
        ADD_FAILURE() << "a second user-defined element was placed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "A circuit holds at most one user-defined element");
    }
    EXPECT_THROW(c.editElement(2, ElementKind::U), Error);
    EXPECT_EQ(c.code(), "R*0-U-1-1*1-C-2-2*");
    c.editElement(1, ElementKind::U);
    // Editing U into U again is allowed; editing it into W frees the single user slot, which lets
    // element 2 become U afterwards.
    c.editElement(1, ElementKind::W);
    EXPECT_FALSE(c.hasUserElement());
    EXPECT_TRUE(c.admits(ElementKind::U));
    c.editElement(2, ElementKind::U);
    EXPECT_EQ(c.code(), "R*0-W-1-1*1-U-2-2*");
}

TEST(Circuit, ClearReturnsToTheEmptyBoard)
{
    Circuit c;
    c.replay("R*0-P-1-1*");
    c.clear();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.code(), "");
    // clear also resets the board, so its scroll width returns to the initial value.
    EXPECT_EQ(c.board().scrollWidth(), BoardLayout::kInitialScrollWidth);
    c.place(ElementKind::C);
    EXPECT_EQ(c.expression(), "C1");
}

TEST(BoardLayout, SeriesAndParallelGeometry)
{
    // The constructor takes a function that measures caption text; here every caption is 20 pixels
    // wide, so the geometry below can be predicted.
    Circuit c([](const std::string&) { return 20; });
    c.replay("R*0-C-1-1*1-R-2-2*");
    const BoardLayout& b = c.board();
    ASSERT_EQ(b.captions().size(), 3u);
    const BoardRect r1 = b.captions()[0].rect, c1 = b.captions()[1].rect, r2 = b.captions()[2].rect;
    // C1 sits one 55-pixel shift right of R1 on the same row; R2 under C1, 30 pixels down.
    EXPECT_EQ(c1.left - r1.left, BoardLayout::kSeriesShift);
    EXPECT_EQ(c1.top, r1.top);
    EXPECT_EQ(r2.left, c1.left);
    EXPECT_EQ(r2.top - c1.top, BoardLayout::kParallelOffset);
    int connectors = 0, markers = 0;
    for (const BoardWire& w : b.wires()) {
        connectors += w.kind == WireKind::Connector;
        markers += w.kind == WireKind::Marker;
        if (w.kind == WireKind::Connector) {
            EXPECT_EQ(w.rect.height, BoardLayout::kConnectorHeight);
        }
    }
    EXPECT_EQ(connectors, 2);
    EXPECT_EQ(markers, 1);
    // The scroll width grows by one caption width of 20 plus 36, and the height grows by one
    // parallel row.
    EXPECT_EQ(b.scrollWidth(), BoardLayout::kInitialScrollWidth + 20 + 36);
    EXPECT_EQ(b.scrollHeight(), BoardLayout::kInitialScrollHeight + 30);
    // elementAt maps a board point to the index of the element drawn there; a point just inside R2
    // gives 2.
    EXPECT_EQ(b.elementAt(r2.left + 1, r2.top + 1), 2);
}

TEST(BoardLayout, SeriesAfterAParallelPairBridgesTheOtherRow)
{
    Circuit c([](const std::string&) { return 20; });
    // C is placed in parallel with R, then W in series after C1. The series wire has to span the
    // other row of the pair, which should draw exactly one bridge.
    c.replay("R*0-C-2-1*1-W-1-2*");
    int bridges = 0;
    for (const BoardWire& w : c.board().wires()) bridges += w.kind == WireKind::Bridge;
    EXPECT_EQ(bridges, 1);
}

}  // namespace
}  // namespace quorv
