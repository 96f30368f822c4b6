/*
 * Pins the generator's exact numbers for seed 1, on which the quiz tests base their picks, then
 * checks range and repeatability over a longer run.
 */
#include "platform/posix/Random.h"

#include <gtest/gtest.h>
#include <vector>

using namespace sumire;

TEST(RandomTest, SeedGivesARepeatableSequenceWithinFifteenBits)
{
    Random::seed(1);
    EXPECT_EQ((std::vector{Random::next(), Random::next(), Random::next(), Random::next()}),
              (std::vector{41, 18467, 6334, 26500}));

    Random::seed(12345);
    std::vector<std::int32_t> first;
    // Catches a generator that stays within range but never reaches its upper half.
    bool sawHighHalf = false;
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t value = Random::next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Random::kMax);
        sawHighHalf = sawHighHalf || value > Random::kMax / 2;
        if (i < 100) {
            first.push_back(value);
        }
    }
    EXPECT_TRUE(sawHighHalf);
    Random::seed(12345);
    for (std::int32_t value : first) {
        EXPECT_EQ(Random::next(), value);
    }
}
