/*
 * Runs the generator's formula beside GameRandom and compares 1000 draws, then checks that
 * reseeding clears the count.
 */
#include <gtest/gtest.h>

#include "world/random.h"

TEST(GameRand, FollowsTheFifteenBitGenerator) {
    GameRandom random;
    random.seed(7942);
    std::uint32_t state = 7942;
    for (int i = 0; i < 1000; ++i) {
        // Unsigned arithmetic wraps at 32 bits, as the sequence needs.
        state = state * 1103515245u + 12345u;
        const int expected = static_cast<int>((state >> 16) & 0x7FFF);
        ASSERT_EQ(random.next(), expected) << "draw " << i + 1;
    }
    EXPECT_EQ(random.draws(), 1000u);
    random.seed(7942);
    EXPECT_EQ(random.draws(), 0u);
}
