#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include "fitting/minimiser.h"

namespace quorv {
namespace {

// Placing a user-defined element selects the default algorithm, which is one the
// window's "Algorithm" box offers; other circuits select none.
TEST(Workspace, AUserDefinedElementSelectsTheDefaultAlgorithm)
{
    Circuit plain;
    plain.replay("R*0-C-1-1*");
    EXPECT_EQ(algorithmSelectedBy(plain), std::nullopt);
    Circuit user;
    user.replay("R*0-U-1-1*");
    EXPECT_EQ(algorithmSelectedBy(user), kDefaultSettings.algorithm);
    const MinimiserEntry* entry = findMinimiser(kDefaultSettings.algorithm);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->inSelector);
}

}  // namespace
}  // namespace quorv
