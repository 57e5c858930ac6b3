#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdint>

#include "entities/starfield.h"
#include "headless_library.h"
#include "world/random.h"
#include "world/world.h"

namespace {

class StarfieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessLibrary();
        world.random.seed(7942);
    }

    /// One active star, placed by hand.
    static void placeOnly(Starfield& field, std::int32_t x, std::int32_t y, std::int32_t z) {
        field.activeStars = 1;
        field.spawnTicks = 0;
        field.stars[0] = Star{x, y, z, -1, -1};
    }

    World world;  // steps nothing: the starfield only needs one to be updated in
};

TEST_F(StarfieldTest, FreshFieldHasNoStars) {
    const Starfield field(world);
    EXPECT_EQ(field.kind, KIND_STARFIELD);
    EXPECT_EQ(field.activeStars, 0);
    EXPECT_EQ(field.spawnTicks, 0);
    for (const Star& star : field.stars) {
        EXPECT_EQ(star.z, 0);
        EXPECT_EQ(star.sx, -1);
        EXPECT_EQ(star.sy, -1);
    }
}

TEST_F(StarfieldTest, FirstStarIsActivatedAtThe33rdUpdateAndSpawnedAtThe34th) {
    Starfield field(world);
    const std::uint64_t drawsBefore = world.random.draws();
    for (int n = 1; n <= 32; ++n) {
        EXPECT_FALSE(field.update(world));
        EXPECT_EQ(field.activeStars, 0) << "update " << n;
        EXPECT_EQ(field.spawnTicks, n) << "update " << n;
    }
    field.update(world);
    EXPECT_EQ(field.activeStars, 1);
    EXPECT_EQ(field.spawnTicks, 0);
    EXPECT_EQ(field.stars[0].z, 0);
    EXPECT_EQ(world.random.draws(), drawsBefore);  // nothing spawned yet

    field.update(world);
    EXPECT_EQ(world.random.draws(), drawsBefore + 3);  // angle, distance, depth
    EXPECT_EQ(field.spawnTicks, 1);
    const Star& star = field.stars[0];
    // A whole depth from 32 to 63, one sixteenth already taken off.
    EXPECT_EQ((star.z + 4096) % 65536, 0);
    EXPECT_GE(star.z + 4096, itofix(32));
    EXPECT_LE(star.z + 4096, itofix(63));
    EXPECT_GE(star.sx, 0);
    EXPECT_GE(star.sy, 0);
}

TEST_F(StarfieldTest, ActivationStopsAt128Stars) {
    Starfield field(world);
    field.activeStars = 127;
    field.spawnTicks = 32;
    field.update(world);
    EXPECT_EQ(field.activeStars, 128);
    EXPECT_EQ(field.spawnTicks, 0);
    field.update(world);
    EXPECT_EQ(field.activeStars, 128);
    EXPECT_EQ(field.spawnTicks, 0);
}

TEST_F(StarfieldTest, StarAtDepthOneOrLessIsRespawnedThenProjectedInTheSameUpdate) {
    struct Case {
        std::int32_t z;
        bool respawned;
    };
    const Case cases[] = {{0, true}, {65536, true}, {65537, false}, {itofix(2), false}};
    for (const Case& c : cases) {
        Starfield field(world);
        placeOnly(field, itofix(100), 0, c.z);
        const std::uint64_t drawsBefore = world.random.draws();
        field.update(world);
        const Star& star = field.stars[0];
        EXPECT_EQ(world.random.draws() - drawsBefore, c.respawned ? 3u : 0u) << "z " << c.z;
        if (c.respawned) {
            EXPECT_GE(star.z + 4096, itofix(32)) << "z " << c.z;
            EXPECT_EQ((star.z + 4096) % 65536, 0) << "z " << c.z;
            EXPECT_GE(star.sx, 0) << "projected in the same update, z " << c.z;
        } else {
            EXPECT_EQ(star.z, c.z - 4096) << "z " << c.z;
            EXPECT_EQ(star.sx, 320 + (fixdiv(itofix(100), c.z) >> 16)) << "z " << c.z;
            EXPECT_EQ(star.sy, 240);
        }
    }
}

TEST_F(StarfieldTest, StarLeavingTheBackBufferIsMarkedForRespawn) {
    struct Case {
        int x, y;  // offsets at depth 2, so the star lands at 320 + x / 2, 240 + y / 2
        bool stays;
    };
    const Case cases[] = {
        {638, 0, true},    {640, 0, false},  {0, 478, true},  {0, 480, false},   {638, 478, true},
        {-640, 0, true},   {-642, 0, false}, {0, -480, true}, {0, -482, false},  {2000, 2000, false},
    };
    for (const Case& c : cases) {
        Starfield field(world);
        placeOnly(field, itofix(c.x), itofix(c.y), itofix(2));
        field.update(world);
        const Star& star = field.stars[0];
        if (c.stays) {
            EXPECT_EQ(star.sx, 320 + c.x / 2) << c.x << ", " << c.y;
            EXPECT_EQ(star.sy, 240 + c.y / 2) << c.x << ", " << c.y;
            EXPECT_EQ(star.z, itofix(2) - 4096);
        } else {
            EXPECT_EQ(star.sx, -1) << c.x << ", " << c.y;
            EXPECT_EQ(star.sy, -1) << c.x << ", " << c.y;
            EXPECT_EQ(star.z, 0) << c.x << ", " << c.y;
        }
    }
}

TEST_F(StarfieldTest, StarAtAngleZeroOneScreenWidthAwayAndDepth32LandsAtColumn345) {
    Starfield field(world);
    placeOnly(field, fixmul(fixcos(0), itofix(800)), fixmul(fixsin(0), itofix(800)), itofix(32));
    field.update(world);
    EXPECT_EQ(field.stars[0].sx, 345);
    EXPECT_EQ(field.stars[0].sy, 240);
}

TEST_F(StarfieldTest, RespawnReadsAngleThenDistanceInScreenWidthsThenDepth) {
    // A seed whose next three draws give angle 0, one screen width and depth 32.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        ASSERT_LT(seed, 10000000u);
        world.random.seed(seed);
        const int a = world.gameRand() & 255, d = world.gameRand() & 3, z = world.gameRand() & 31;
        if (a == 0 && d == 0 && z == 0) break;
    }
    Starfield field(world);
    placeOnly(field, 0, 0, 0);
    world.random.seed(seed);
    field.update(world);
    const Star& star = field.stars[0];
    EXPECT_EQ(star.x, itofix(800));
    EXPECT_EQ(star.y, 0);
    EXPECT_EQ(star.z, itofix(32) - 4096);
    EXPECT_EQ(star.sx, 345);
    EXPECT_EQ(star.sy, 240);
}

// Two stars placed by hand and followed for 160 updates. Each update projects a star
// with the depth it has, x / z and y / z (16.16 division, rounded to the nearest
// 1/65536, then floored), onto the centre (320, 240), and then takes 1/16 off its depth.
//
// Star A at (800, -400), depth 50: its 160th update sees depth 50 - 159/16 = 641/16, so
//   x: 800 * 16 / 641 = 19.969 -> 19, column 320 + 19 = 339
//   y: -400 * 16 / 641 = -9.984 -> -10, row 240 - 10 = 230
// and leaves it at depth 50 - 160/16 = 40.
// Star B at (3200, 0), depth 20: its 160th update sees 20 - 159/16 = 161/16, so
//   x: 3200 * 16 / 161 = 318.01 -> 318, column 638, the last but one of the picture;
// its 161st sees depth 10 and 3200 / 10 = 320, column 640: out of the picture, so it
// is marked for a respawn.
TEST_F(StarfieldTest, StarsPlacedByHandMoveAsWorkedOut) {
    Starfield field(world);
    field.activeStars = 2;
    field.spawnTicks = 0;
    field.stars[0] = Star{itofix(800), itofix(-400), itofix(50), -1, -1};
    field.stars[1] = Star{itofix(3200), 0, itofix(20), -1, -1};
    auto star = [&](int i) { return field.stars[i]; };

    field.update(world);  // the first: depth 50 and 20 as placed
    EXPECT_EQ(star(0).sx, 336);  // 800 / 50 = 16
    EXPECT_EQ(star(0).sy, 232);  // -400 / 50 = -8
    EXPECT_EQ(star(1).sx, 480);  // 3200 / 20 = 160
    EXPECT_EQ(star(1).sy, 240);
    for (int n = 2; n <= 160; ++n) field.update(world);
    EXPECT_EQ(star(0).sx, 339);
    EXPECT_EQ(star(0).sy, 230);
    EXPECT_EQ(star(0).z, itofix(40));
    EXPECT_EQ(star(0).x, itofix(800)) << "a star keeps its offset until it respawns";
    EXPECT_EQ(star(1).sx, 638);
    EXPECT_EQ(star(1).sy, 240);
    EXPECT_EQ(star(1).z, itofix(10));
    field.update(world);
    EXPECT_EQ(star(1).sx, -1);
    EXPECT_EQ(star(1).sy, -1);
    EXPECT_EQ(star(1).z, 0);
}

}  // namespace
