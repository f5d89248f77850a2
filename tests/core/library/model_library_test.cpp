/*
 * Checks the built-in model library of circuits. Each entry's code is replayed into a Circuit,
 * which must give the same code back, the stated number of elements and one board caption per
 * element. The parameter table rebuilt from the circuit must list the expected row labels. Those
 * labels come from a local map of letters to rows and a local order, not from the catalogue, so
 * the two check each other. Further tests fix the tab layout, the page naming and how collection
 * addresses are joined.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_expression.h"
#include "circuit/parameter_table.h"
#include "library/model_library.h"
#include "library/online_collection.h"

namespace quorv {
namespace {

// The parameter rows each letter contributes, written out here rather than asked
// of the catalogue, so that a library code and the catalogue are checked against
// each other.
const std::map<char, std::vector<std::string>> kRowSymbols = {
    {'C', {"C"}}, {'R', {"R"}},          {'W', {"Aw"}},         {'P', {"P", "n"}},
    {'L', {"L"}}, {'D', {"Wsr", "Wsc"}}, {'A', {"Wor", "Woc"}}, {'G', {"Yg", "Kg"}},
};
// The order in which element kinds fill the parameter table: the rows of one kind are grouped and
// numbered by the order in which they occur in the code.
const std::string kCatalogueOrder = "CRWPLDAG";

// The element letters of a code: the first letter, then the letter of each record.
std::string codeLetters(const std::string& code)
{
    std::string letters(1, code.front());
    // Every star except a final one opens a record, and the record's letter follows its next dash.
    // For "R*0-C-1-1*1-R-2-2*", the stars at 9 and 17 follow the first one at 1. The first two
    // stars give C and R, the star at 17 is the last character and ends the loop, so the result is
    // "RCR".
    for (size_t star = code.find('*'); star + 1 < code.size(); star = code.find('*', star + 1)) {
        const size_t dash = code.find('-', star);
        letters += code[dash + 1];
    }
    return letters;
}

// For "RCR" the labels are C1, then R1 and R2, each prefixed by three blanks. A P adds both a P
// row and an n row with the same ordinal.
std::vector<std::string> expectedLabels(const std::string& letters)
{
    std::vector<std::string> labels;
    for (char kind : kCatalogueOrder) {
        int ordinal = 0;
        for (char letter : letters) {
            if (letter != kind) continue;
            ++ordinal;
            for (const std::string& symbol : kRowSymbols.at(kind))
                labels.push_back("   " + symbol + std::to_string(ordinal));
        }
    }
    return labels;
}

class LibraryEntryReplay : public testing::TestWithParam<LibraryEntry> {};

}  // namespace

// Found by argument-dependent lookup, so it lives in the entry's own namespace.
void PrintTo(const LibraryEntry& e, std::ostream* os) { *os << e.tab << " #" << e.position << " " << e.code; }

namespace {

TEST_P(LibraryEntryReplay, BuildsItsElementsAndParameterRows)
{
    const LibraryEntry& entry = GetParam();
    Circuit circuit;
    circuit.replay(entry.code);
    // Replaying a code must give exactly that code back from circuit.code().
    EXPECT_EQ(circuit.code(), entry.code);
    EXPECT_EQ(circuit.elementTotal(), static_cast<size_t>(entry.elements));
    const std::string letters = codeLetters(entry.code);
    // The letters derived from the code must match the stated element count before labels are
    // built from them.
    ASSERT_EQ(letters.size(), static_cast<size_t>(entry.elements));

    ParameterTable table;
    table.rebuild(countKinds(circuit.expression()), 1);
    const std::vector<std::string> expected = expectedLabels(letters);
    EXPECT_EQ(table.parameterCount(), expected.size());
    // A header row precedes the parameter rows, hence row + 1 below and one more row than there
    // are labels.
    ASSERT_EQ(table.rowCount(), static_cast<int>(expected.size()) + 1);
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ(table.cell(static_cast<int>(row) + 1, ParameterTable::kParameterColumn), expected[row])
            << "row " << row + 1;
    // The board draws one caption per element.
    EXPECT_EQ(circuit.board().captions().size(), static_cast<size_t>(entry.elements));
}

// Test names join the tab and the position, with dashes turned into underscores because gtest
// allows only letters, digits and underscores. For example, tab "2-4" at position 3 becomes
// tab2_4_3.
INSTANTIATE_TEST_SUITE_P(AllEntries, LibraryEntryReplay,
                         testing::ValuesIn(libraryEntries().begin(), libraryEntries().end()),
                         [](const testing::TestParamInfo<LibraryEntry>& info) {
                             std::string tab = info.param.tab;
                             for (char& c : tab)
                                 if (c == '-') c = '_';
                             return "tab" + tab + "_" + std::to_string(info.param.position);
                         });

TEST(ModelLibrary, TabsHoldTheirEntriesInScreenOrder)
{
    // 117 = 34 + 21 + 30 + 14 + 18, the sum of the tab sizes below.
    EXPECT_EQ(libraryEntries().size(), 117u);
    struct TabShape {
        const char* tab;
        size_t entries;
        int fewest;
        int most;
    };
    const TabShape shapes[] = {
        {"2-4", 34, 2, 4}, {"5", 21, 5, 5}, {"6", 30, 6, 6}, {"7", 14, 7, 7}, {"8-11", 18, 8, 11}};
    ASSERT_EQ(libraryTabs().size(), 5u);
    for (size_t t = 0; t < 5; ++t) {
        const TabShape& shape = shapes[t];
        EXPECT_STREQ(libraryTabs()[t], shape.tab);
        const auto entries = libraryTab(shape.tab);
        ASSERT_EQ(entries.size(), shape.entries) << shape.tab;
        // Element counts start no lower than the tab's fewest, never fall and never pass its most,
        // and the last entry reaches the most.
        int previous = shape.fewest;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].position, static_cast<int>(i) + 1) << shape.tab;
            // Columns are headed by element count, so counts never fall within a tab.
            EXPECT_GE(entries[i].elements, previous) << shape.tab << " " << i + 1;
            EXPECT_LE(entries[i].elements, shape.most) << shape.tab << " " << i + 1;
            previous = entries[i].elements;
        }
        EXPECT_EQ(entries.back().elements, shape.most) << shape.tab;
    }
    // A tab name not in the list gives no entries.
    EXPECT_TRUE(libraryTab("12").empty());
}

// Page names take the form eec, the element count, p and a page number; entries 2 and 3 of tab
// "2-4" have no page and get an empty name.
TEST(ModelLibrary, PagesAreNamedByElementsAndNumber)
{
    const auto tab = libraryTab("2-4");
    EXPECT_EQ(libraryPageName(tab[0]), "eec2p1.html");
    EXPECT_EQ(libraryPageName(tab[1]), "");
    EXPECT_EQ(libraryPageName(tab[2]), "");
    EXPECT_EQ(libraryPageName(libraryTab("8-11").back()), "eec11p1.html");

    // Every page is opened by one entry, except eec3p1.html, which two share.
    std::multiset<std::string> pages;
    for (const LibraryEntry& e : libraryEntries())
        if (e.page != 0) pages.insert(libraryPageName(e));
    // Of the 117 entries, 115 have a page, and one page name appears twice among them.
    EXPECT_EQ(pages.size(), 115u);
    for (const std::string& page : pages) EXPECT_EQ(pages.count(page), page == "eec3p1.html" ? 2u : 1u) << page;
}

TEST(OnlineCollection, AddressesJoinTheBaseAndThePage)
{
    const LibraryEntry& first = libraryTab("5")[0];
    // The base address is joined with the page name without doubling a trailing slash. An empty
    // base falls back to kDefaultCollectionAddress, and an entry without a page gets no address.
    EXPECT_EQ(collectionEntryAddress("https://example.org/ec", first), "https://example.org/ec/eec5p1.html");
    EXPECT_EQ(collectionEntryAddress("https://example.org/ec/", first), "https://example.org/ec/eec5p1.html");
    EXPECT_EQ(collectionMainAddress("https://example.org/ec/"), "https://example.org/ec/main.html");
    EXPECT_EQ(collectionMainAddress(""), std::string(kDefaultCollectionAddress) + "main.html");
    EXPECT_EQ(collectionEntryAddress("https://example.org/ec", libraryTab("2-4")[1]), "");
}

}  // namespace
}  // namespace quorv
