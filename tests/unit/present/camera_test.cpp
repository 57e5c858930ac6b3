/*
 * Checks how the camera frames the two ships and maps world points to the screen. Each followShips
 * call moves the centre and view size one step towards their targets, by the rule tested on
 * approach, and then holds the view inside the world. The constructor takes the first such step
 * itself. The camera does not keep the ships alive, so a test removes one by resetting its shared
 * pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "entities/ship.h"
#include "present/camera.h"
#include "world/world.h"

namespace {

// Writes the fields directly, with no limit applied: a view that reaches outside the world stays
// so until the next followShips.
void setView(Camera& camera, double cx, double cy, double w, double h) {
    camera.cx = cx;
    camera.cy = cy;
    camera.viewW = w;
    camera.viewH = h;
}

TEST(CameraTest, ApproachClosesATenthButAtLeastOneUnitAndLandsWithinOne) {
    // Each row is start, target, result. From 100 to 150 a tenth is 5, giving 105; from 100 to 105
    // a tenth is only 0.5, so the step is raised to 1; from 7 to 480 it is 47.3, giving 54.3.
    const double cases[][3] = {
        {100, 100.5, 100.5}, {100, 99, 99}, {100, 101, 101}, {100, 105, 101},
        {100, 150, 105},     {100, 50, 95}, {100, 100, 100}, {7, 480, 54.3},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(approach(c[0], c[1]), c[2]) << c[0] << " towards " << c[1];
    }
}

TEST(CameraTest, FirstFramingFromTheOpeningPositions) {
    World world;
    const auto ship1 = std::make_shared<Ship>(world, 1, 213, 240, 0);
    const auto ship2 = std::make_shared<Ship>(world, 2, 426, 245, PI);
    // The ships' midpoint is (319.5, 242.5). The size heads for the whole world, so the width's
    // first step is a tenth of 640 - 10, or 63.
    const Camera camera(480, ship1, ship2);
    EXPECT_EQ(camera.outScale, 480);
    EXPECT_EQ(camera.cx, 319.5);  // within one unit of the midpoint: lands
    EXPECT_EQ(camera.cy, 241);    // 1.5 away: the minimum step
    EXPECT_EQ(camera.viewW, 73);  // 10 + 63
    EXPECT_DOUBLE_EQ(camera.viewH, 54.3);  // 7 + 47.3: the opening height is 7, not 7.5
}

TEST(CameraTest, ViewWidensToTheWholeWorldAtTheFiftiethCallAndStaysInside) {
    World world;
    const auto ship1 = std::make_shared<Ship>(world, 1, 213, 240, 0);
    const auto ship2 = std::make_shared<Ship>(world, 2, 426, 245, PI);
    Camera camera(480, ship1, ship2);
    int calls = 1;  // the constructor's
    // Exact equality works because approach lands on its target. The width comes last: its gap of
    // 630 shrinks by a tenth per call to about 9.3 after 40 calls, then by 1 per call, and closes
    // at the fiftieth. The limit of 200 ends the loop if it never does.
    while (!(camera.viewW == World::width && camera.viewH == World::height) && calls < 200) {
        camera.followShips();
        ++calls;
        EXPECT_LE(camera.viewW, World::width);
        EXPECT_LE(camera.viewH, World::height);
        EXPECT_GE(camera.cx - camera.viewW * 0.5, 0) << "call " << calls;
        EXPECT_LE(camera.cx + camera.viewW * 0.5, World::width) << "call " << calls;
        EXPECT_GE(camera.cy - camera.viewH * 0.5, 0) << "call " << calls;
        EXPECT_LE(camera.cy + camera.viewH * 0.5, World::height) << "call " << calls;
    }
    EXPECT_EQ(calls, 50);
    // Not the ships' midpoint of (319.5, 242.5): a view as large as the world fits inside it only
    // when centred.
    EXPECT_EQ(camera.cx, 320);
    EXPECT_EQ(camera.cy, 240);
    camera.followShips();
    EXPECT_EQ(camera.cx, 320);
    EXPECT_EQ(camera.cy, 240);
}

TEST(CameraTest, WorldToScreenUsesOneScaleAndTurnsYOver) {
    struct Case {
        double cx, cy, w, h, x, y, sx, sy;
    };
    // In the 320 by 240 view the scale is 480 / 240 = 2. Its left edge is 300 - 160 = 140 and its
    // bottom 200 - 120 = 80, so (140, 80) lands at the lower left, (0, 480).
    const Case cases[] = {
        {320, 240, 640, 480, 0, 0, 0, 480},      {320, 240, 640, 480, 320, 240, 320, 240},
        {320, 240, 640, 480, 640, 480, 640, 0},  {300, 200, 320, 240, 140, 80, 0, 480},
        {300, 200, 320, 240, 460, 320, 640, 0},  {300, 200, 320, 240, 300, 200, 320, 240},
    };
    Camera camera(480, ObjectWeak(), ObjectWeak());
    for (const Case& c : cases) {
        setView(camera, c.cx, c.cy, c.w, c.h);
        const ScreenPoint p = camera.worldToScreen(c.x, c.y);
        EXPECT_DOUBLE_EQ(p.x, c.sx) << "(" << c.x << ", " << c.y << ") in view " << c.w;
        EXPECT_DOUBLE_EQ(p.y, c.sy) << "(" << c.x << ", " << c.y << ") in view " << c.w;
    }
}

TEST(CameraTest, LoneShipNearACornerIsFollowedWithAHalfSizeViewHeldInsideTheWorld) {
    World world;
    for (int survivor = 1; survivor <= 2; ++survivor) {
        const auto lone = std::make_shared<Ship>(world, survivor, 5, 5, 0);
        auto gone = std::make_shared<Ship>(world, 3 - survivor, 400, 400, 0);
        Camera camera = survivor == 1 ? Camera(480, lone, gone) : Camera(480, gone, lone);
        // Drops the last owner, so the camera's reference expires. The camera must be built first,
        // while both ships exist.
        gone.reset();
        setView(camera, 320, 240, 640, 480);

        camera.followShips();
        // A tenth of the way from the whole world to half of it.
        EXPECT_EQ(camera.viewW, 608) << "survivor " << survivor;
        EXPECT_EQ(camera.viewH, 456) << "survivor " << survivor;
        // The step alone would give 320 - 31.5 = 288.5, but a view 608 wide cannot be centred left
        // of 304.
        EXPECT_EQ(camera.cx, 304);  // pushed back in after stepping towards the ship
        EXPECT_EQ(camera.cy, 228);

        for (int i = 0; i < 100; ++i) camera.followShips();
        EXPECT_EQ(camera.viewW, 320);
        EXPECT_EQ(camera.viewH, 240);
        EXPECT_EQ(camera.cx - camera.viewW * 0.5, 0);
        EXPECT_EQ(camera.cy - camera.viewH * 0.5, 0);
    }
}

TEST(CameraTest, WithNoShipLeftTheViewIsFrozen) {
    World world;
    auto ship1 = std::make_shared<Ship>(world, 1, 100, 100, 0);
    auto ship2 = std::make_shared<Ship>(world, 2, 500, 300, 0);
    Camera camera(480, ship1, ship2);
    // Stops the camera partway, while it is still widening, so that an unchanged view afterwards
    // shows a freeze and not a camera already at rest.
    for (int i = 0; i < 5; ++i) camera.followShips();
    ship1.reset();
    ship2.reset();
    const Camera before = camera;
    for (int i = 0; i < 3; ++i) camera.followShips();
    EXPECT_EQ(camera.cx, before.cx);
    EXPECT_EQ(camera.cy, before.cy);
    EXPECT_EQ(camera.viewW, before.viewW);
    EXPECT_EQ(camera.viewH, before.viewH);
}

TEST(CameraTest, MidpointIsNotTakenAcrossTheWrappingEdge) {
    World world;
    const auto ship1 = std::make_shared<Ship>(world, 1, 10, 240, 0);
    const auto ship2 = std::make_shared<Ship>(world, 2, 630, 240, 0);
    Camera camera(480, ship1, ship2);
    // Replaces the constructor's step with a centre far from both candidates: a tenth of the way
    // to 320 is 22, giving 122, whereas heading for 0 would give 90. The view is then 73 wide, too
    // narrow for the world's edge to shift the result.
    setView(camera, 100, 240, 10, 7);
    camera.followShips();
    EXPECT_DOUBLE_EQ(camera.cx, 122);  // towards 320, not towards 0
}

}  // namespace
