/*
 * Checks UniformRandom in three ways: draws stay in [0, 1) and cover it evenly, equal seeds give
 * equal sequences, and reseed restarts a seeded generator while making a default-constructed one
 * draw a different sequence.
 */
#include "fitting/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorv {
namespace {

std::vector<double> draw(UniformRandom& random, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(random.next());
    return values;
}

TEST(UniformRandom, ValuesLieInTheHalfOpenUnitIntervalAndFillIt)
{
    UniformRandom random(42);
    double sum = 0.0, low = 1.0, high = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const double r = random.next();
        ASSERT_TRUE(r >= 0.0 && r < 1.0) << r;
        sum += r;
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // The mean of 100000 uniform draws has a standard deviation of about 0.29 / 316 ≈ 0.0009, so
    // 0.01 allows roughly eleven of them.
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
    EXPECT_LT(low, 1e-3);
    EXPECT_GT(high, 1.0 - 1e-3);
}

TEST(UniformRandom, AFixedSeedRepeatsAndReseedingRestartsIt)
{
    UniformRandom a(7), b(7);
    const std::vector<double> first = draw(a, 10);
    EXPECT_EQ(first, draw(b, 10));
    // Reseeding a seeded generator goes back to seed 7, so the first ten values repeat.
    a.reseed();
    EXPECT_EQ(first, draw(a, 10));
    UniformRandom c(8);
    EXPECT_NE(first, draw(c, 10));
}

TEST(UniformRandom, ClockSeededGeneratorsDiffer)
{
    UniformRandom a, b;
    EXPECT_NE(draw(a, 4), draw(b, 4));
    const std::vector<double> before = draw(a, 4);
    a.reseed();
    EXPECT_NE(before, draw(a, 4));
}

}  // namespace
}  // namespace quorv
