/*
 * Checks known steps of the random number sequence and the rounding of the integer square root.
 */
#include "support/random.h"

#include <gtest/gtest.h>

TEST(Random, TheSequenceNeverChanges) {
    const struct {
        uint32_t seed, next;
    } cases[] = {{12345, 207482415},       {207482415, 1790989824}, {1790989824, 2035175616},
                 {1624379149, 2128236581}, {739806647, 0x80000000}, {0, 16807},
                 {0x80000005, 6 * 16807}};
    // Seeds count modulo 2^31 - 1: 0x80000005 is 2^31 + 5, which leaves 6, hence 6 * 16807.
    for (const auto& c : cases) {
        Random_seed(c.seed);
        EXPECT_EQ(Random_next(), c.next) << c.seed;
        // Seeding returns the state it replaces, which is the number just drawn.
        EXPECT_EQ(Random_seed(1), c.next);
    }
}

TEST(IntegerSqrt, RoundsDownAroundEverySquare) {
    for (uint32_t root = 1; root <= 0xFFFF; ++root) {
        ASSERT_EQ(IntegerSqrt(root * root), root);
        ASSERT_EQ(IntegerSqrt(root * root - 1), root - 1);
    }
    EXPECT_EQ(IntegerSqrt(0xFFFFFFFF), 0xFFFF);
}
