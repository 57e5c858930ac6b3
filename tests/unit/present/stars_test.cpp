/*
 * Checks how stars are shown: the table of eight greys, the choice of grey by depth, and the
 * drawing of a star field into a memory bitmap. The greys are made with makecol, so the library is
 * readied before each test.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdint>

#include "entities/starfield.h"
#include "headless_library.h"
#include "present/stars.h"
#include "world/world.h"

namespace {

class StarDrawing : public ::testing::Test {
protected:
    World world;
    void SetUp() override { useHeadlessLibrary(); }
};

TEST_F(StarDrawing, GreysRunFromBlackToWhiteInEightSteps) {
    const StarShades shades = makeStarShades();
    // Level k is k * 255 / 7 with the fraction dropped, so k = 2 gives 72.86 and so 72.
    const int levels[8] = {0, 36, 72, 109, 145, 182, 218, 255};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(shades.grey[k], makecol(levels[k], levels[k], levels[k])) << k;
}

TEST_F(StarDrawing, ShadeFollowsDepthInStepsOfFour) {
    // The shade is 7 less one for each whole 4 of depth: just under 4 is still 7, and 4 itself is
    // 6. From 28 on it stays at 0.
    const std::int32_t cases[][2] = {
        {1, 7},          {itofix(4) - 1, 7}, {itofix(4), 6},  {itofix(8) - 1, 6}, {itofix(8), 5},
        {itofix(28) - 1, 1}, {itofix(28), 0}, {itofix(63), 0}, {0, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(starShade(c[0]), c[1]) << "z " << c[0];
}

TEST_F(StarDrawing, DrawsActiveStarsInTheirShadeAndSkipsStarsOutOfThePicture) {
    Starfield field(world);
    field.activeStars = 3;
    field.stars[0] = Star{0, 0, 0, -1, -1};             // waiting for its respawn
    field.stars[1] = Star{0, 0, itofix(2), 639, 479};    // last pixel of the picture
    field.stars[2] = Star{0, 0, itofix(30), 10, 20};     // far: black
    field.stars[3] = Star{0, 0, itofix(2), 100, 100};    // not active
    BITMAP* bitmap = create_bitmap(640, 480);
    // The ground is neither black nor a star's grey, so even the far star, drawn in black, can be
    // told from an untouched pixel.
    clear_to_color(bitmap, makecol(1, 2, 3));
    drawStars(bitmap, field, makeStarShades());
    EXPECT_EQ(getpixel(bitmap, 639, 479), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(bitmap, 10, 20), makecol(0, 0, 0));
    EXPECT_EQ(getpixel(bitmap, 100, 100), makecol(1, 2, 3));
    int marked = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) marked += getpixel(bitmap, x, y) != makecol(1, 2, 3);
    }
    EXPECT_EQ(marked, 2);
    destroy_bitmap(bitmap);
}

}  // namespace
