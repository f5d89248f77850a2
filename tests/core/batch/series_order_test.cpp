/*
 * Tests the natural file-name order and the splitting of a file list into shards. Each order case
 * is checked both ways, so the pair must be strictly ordered. Shards are written "k/n" with k from
 * 1 to n. Shard k takes every n-th position starting at k - 1.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/natural_order.h"
#include "batch/shards.h"

namespace quorv {
namespace {

struct OrderCase {
    const char* name;
    const char* before;
    const char* after;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class NaturalOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrder, PutsTheFirstBeforeTheSecond)
{
    // The reverse comparison must fail too, which rules out an order that treats the two names as
    // equal.
    EXPECT_TRUE(naturalLess(GetParam().before, GetParam().after));
    EXPECT_FALSE(naturalLess(GetParam().after, GetParam().before));
}

const OrderCase kOrderCases[] = {
    {"DigitRunsByValue", "run9.txt", "run10.txt"},
    {"LongRunsBeyondSixtyFourBits", "s99999999999999999999", "s100000000000000000000"},
    {"SeveralRuns", "cell2_t10", "cell10_t1"},
    {"SecondRunDecides", "cell2_t9", "cell2_t10"},
    {"LeadingZerosEqualValueThenText", "run007", "run7"},
    {"ZeroBeforeOne", "a0", "a1"},
    {"PrefixFirst", "run", "run1"},
    {"TextAsItStands", "Apple", "apple"},
    {"FoldersToo", "day2/s10.txt", "day10/s1.txt"},
};
INSTANTIATE_TEST_SUITE_P(Names, NaturalOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NaturalOrder, SortsAList)
{
    std::vector<std::string> names = {"s10.txt", "s2.txt", "s1.txt", "s100.txt", "s20.txt"};
    sortNaturally(names);
    EXPECT_EQ(names, (std::vector<std::string>{"s1.txt", "s2.txt", "s10.txt", "s20.txt", "s100.txt"}));
}

TEST(Shards, ReadKOfN)
{
    ASSERT_TRUE(parseShard("2/5"));
    EXPECT_EQ(parseShard("2/5")->index, 2u);
    EXPECT_EQ(parseShard("2/5")->count, 5u);
    // Rejects a zero or too-large index, a missing part, letters, a sign, a zero count and the
    // empty string.
    for (const char* bad : {"0/5", "6/5", "2", "/5", "2/", "a/b", "-1/3", "1/0", ""})
        EXPECT_FALSE(parseShard(bad)) << bad;
}

TEST(Shards, InterleavedSlicesCoverTheListOnce)
{
    std::vector<int> seen(11, 0);
    for (std::size_t k = 1; k <= 3; ++k)
        for (std::size_t i : shardPositions(11, {k, 3})) ++seen[i];
    EXPECT_EQ(seen, std::vector<int>(11, 1));
    // Shard 2 of 3 over 11 items starts at position 1 and steps by 3: 1, 4, 7, 10.
    EXPECT_EQ(shardPositions(11, {2, 3}), (std::vector<std::size_t>{1, 4, 7, 10}));
    // Shard 3 of 4 would start at position 2, past the end of a two-item list, so it is empty.
    EXPECT_TRUE(shardPositions(2, {3, 4}).empty());
}

}  // namespace
}  // namespace quorv
