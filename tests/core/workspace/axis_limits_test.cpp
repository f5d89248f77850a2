/*
 * Checks that paddedRange widens each end away from zero by ten percent and moves a zero end half
 * a unit out, and that needsFixedAxes is true when there is one point or a flat axis.
 */
#include "workspace/axis_limits.h"

#include <gtest/gtest.h>

namespace quorv {
namespace {

TEST(AxisLimits, PadTenPercentOutwardsAndHalfAUnitAroundZero)
{
    using Range = std::pair<double, double>;
    EXPECT_EQ(paddedRange(10, 200), (Range{9, 220}));
    EXPECT_EQ(paddedRange(-200, -10), (Range{-220, -9}));
    EXPECT_EQ(paddedRange(0, 40), (Range{-0.5, 44}));
    EXPECT_EQ(paddedRange(0, 0), (Range{-0.5, 0.5}));
    // The list form pads its minimum −20 and maximum 50 into −22 and 55.
    EXPECT_EQ(paddedRange({50, -20, 30}), (Range{-22, 55}));
}

TEST(AxisLimits, FlatCurvesNeedFixedAxes)
{
    EXPECT_FALSE(needsFixedAxes({}, {}));
    EXPECT_TRUE(needsFixedAxes({5}, {1}));
    EXPECT_TRUE(needsFixedAxes({5, 5}, {1, 2}));
    EXPECT_TRUE(needsFixedAxes({5, 6}, {1, 1}));
    EXPECT_FALSE(needsFixedAxes({5, 6}, {1, 2}));
}

}  // namespace
}  // namespace quorv
