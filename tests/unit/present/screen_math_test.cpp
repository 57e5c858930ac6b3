/*
 * Checks the arithmetic that turns world positions, headings and radii into screen positions,
 * fixed-point angles and scales, pans and overlay marks. Hardly any of it needs the library to be
 * set up, because the functions return plain values and draw nothing. The first tests give worked
 * numbers for ordinary bodies at a full view and at closer ones. The last two feed in huge,
 * infinite and not-a-number values, which have to come out as limits or as 0.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <climits>
#include <cmath>

#include "entities/ship.h"
#include "present/camera.h"
#include "headless_library.h"
#include "physics/truncated_int.h"
#include "present/screen_math.h"

#include "camera_support.h"
#include "test_support.h"

namespace {

const Camera fullView = viewOn(320, 240, 640, 480);

/// Any body will do for the placements: only position, heading, radius and motion
/// count. The heading is set as given, unwrapped.
void shape(CObject& body, double heading, double radius) {
    body.heading = heading;
    body.radius = radius;
}

TEST(ScreenMathTest, ShipSpriteIsShownAtOnePixelPerWorldUnitTurningWithItsHeading) {
    World world;
    struct Case {
        double heading;
        int angleUnits;
    };
    // -heading * 128 / pi, truncated: -20.37 gives -20; pi gives exactly -128.
    const Case cases[] = {{0.5, -20}, {3.141592653589793, -128}, {0, 0}, {6.2, -252}};
    for (const Case& c : cases) {
        Ship ship(world, 1, 100, 200, 0);
        shape(ship, c.heading, 10);
        const SpritePlacement at = shipSpritePlacement(fullView, ship, 32, 24);
        // Half the 32 by 24 sprite is taken off the centre at (100, 280), which gives (84, 268).
        EXPECT_EQ(at.x, 84);
        EXPECT_EQ(at.y, 268);
        EXPECT_EQ(at.angle, itofix(c.angleUnits)) << "heading " << c.heading;
        EXPECT_EQ(at.scale, 65536);
    }
    // Half the world shown: twice the size.
    Ship ship(world, 1, 300, 200, 0);
    shape(ship, 0, 10);
    // 320 units fill the 640 columns, so one unit takes two pixels.
    EXPECT_EQ(shipSpritePlacement(viewOn(300, 200, 320, 240), ship, 32, 24).scale, itofix(2));
}

TEST(ScreenMathTest, RockAndExplosionSpritesScaleWithTheRadiusAndTurnTheOtherWay) {
    World world;
    struct Case {
        Camera camera;
        double radius, heading;
        int sw, sh;
        double spriteRadius;  // 7 for rocks, 12 for explosions
        int x, y, angleUnits;
        double scale;
    };
    // The scale is radius over sprite radius times the zoom. In the second case that is 14 / 7 * 2
    // = 4, which makes the sprite 160 by 120, and its corner lies 80 and 60 before the centre at
    // (320, 240). The angle keeps the sign of the heading: -1.0 gives -40.7, truncated to -40.
    const Case cases[] = {
        {fullView, 28, 1.0, 40, 30, 7, 220, 220, 40, 4.0},
        {viewOn(300, 200, 320, 240), 14, -1.0, 40, 30, 7, 240, 180, -40, 4.0},
        {fullView, 24, 0, 64, 48, 12, 236, 232, 0, 2.0},
        {fullView, 7, 0, 40, 30, 7, 280, 265, 0, 1.0},
    };
    for (const Case& c : cases) {
        Ship body(world, 1, 300, 200, 0);
        shape(body, c.heading, c.radius);
        // The caller passes the ratio of the radii alone. The zoom is worked in by the function,
        // so it must not be multiplied in here as well.
        const SpritePlacement at = bodySpritePlacement(c.camera, body, c.sw, c.sh, c.radius / c.spriteRadius);
        EXPECT_EQ(at.x, c.x) << "radius " << c.radius;
        EXPECT_EQ(at.y, c.y) << "radius " << c.radius;
        EXPECT_EQ(at.angle, itofix(c.angleUnits)) << "radius " << c.radius;
        EXPECT_EQ(at.scale, ftofix(c.scale)) << "radius " << c.radius;
    }
}

TEST(ScreenMathTest, SpriteHalvesAreIntegerHalves) {
    World world;
    // A 33 x 25 ship sprite is offset by 16 and 12, not 16.5 and 12.5.
    Ship ship(world, 1, 100, 200, 0);
    shape(ship, 0, 10);
    const SpritePlacement at = shipSpritePlacement(fullView, ship, 33, 25);
    EXPECT_EQ(at.x, 84);
    EXPECT_EQ(at.y, 268);
}

TEST(ScreenMathTest, ViewTestTakesTheLeftAndBottomEdgesButNotTheRightAndTop) {
    struct Case {
        double x, y;
        bool in;
    };
    // At the full view P = (x, 480 - y).
    const Case cases[] = {
        {0, 240, true},       {640, 240, false},   {639.999, 240, true}, {-0.001, 240, false},
        {100, 0, false},      {100, 0.001, true},  {100, 480, true},     {100, 480.001, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inPicture(fullView.worldToScreen(c.x, c.y)), c.in) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(ScreenMathTest, PanRunsFrom0AtTheLeftEdgeTo254AtTheRight) {
    // The pan is x * 255 / 640, truncated: 2.5 gives 0.996 and so 0, while 2.6 gives 1.04 and so
    // 1. 255 is not reached inside the picture.
    const double cases[][2] = {{0, 0}, {2.5, 0}, {2.6, 1}, {100, 39}, {320, 127}, {639.999, 254}};
    for (const auto& c : cases) EXPECT_EQ(panAt(ScreenPoint{c[0], 100}), c[1]) << "x " << c[0];
}

TEST(ScreenMathTest, OverlayMarksOfAMovingShipAtTheFullView) {
    World world;
    Ship ship(world, 1, 100, 200, 0);
    shape(ship, 0.5, 10);
    ship.vx = 1;
    ship.vy = 2;
    const OverlayMarks m = overlayMarks(fullView, ship);
    EXPECT_EQ(m.px, 100);
    EXPECT_EQ(m.py, 280);
    EXPECT_EQ(m.radius, 10);
    // At full integrity the arc runs 127 units to either side of -64, the bottom of the circle:
    // -64 - 127 = -191 and -64 + 127 = 63.
    EXPECT_EQ(m.arcFrom, itofix(-191));
    EXPECT_EQ(m.arcTo, itofix(63));
    EXPECT_EQ(m.leadX, 110);
    EXPECT_EQ(m.leadY, 260);
    EXPECT_EQ(m.headX, 107);
    EXPECT_EQ(m.headY, 275);
}

TEST(ScreenMathTest, IntegrityArcShrinksTowardsTheBottom) {
    World world;
    struct Case {
        int hp, hpMax, from, to;
    };
    // With b = 127 * hp / hpMax, truncated, the arc runs from -64 - b to -64 + b. 50 of 62 gives
    // 102.4, so b is 102 and the ends are -166 and 38. Negative integrity is not held at 0, so
    // there the two ends change places.
    const Case cases[] = {
        {100, 100, -191, 63},  // b 127
        {50, 100, -127, -1},   // b 63
        {1, 100, -65, -63},    // b 1
        {0, 100, -64, -64},
        {-10, 100, -52, -76},  // b -12: the arc turns round
        {50, 62, -166, 38},    // a fresh shot: b 102
    };
    for (const Case& c : cases) {
        Ship ship(world, 1, 100, 200, 0);
        shape(ship, 0, 10);
        ship.hp = c.hp;
        ship.hpMax = c.hpMax;
        const OverlayMarks m = overlayMarks(fullView, ship);
        EXPECT_EQ(m.arcFrom, itofix(c.from)) << c.hp << " of " << c.hpMax;
        EXPECT_EQ(m.arcTo, itofix(c.to)) << c.hp << " of " << c.hpMax;
    }
}

TEST(ScreenMathTest, OverlayRadiusFollowsTheZoom) {
    World world;
    Ship ship(world, 1, 300, 200, 0);
    shape(ship, 0, 10);
    EXPECT_EQ(overlayMarks(viewOn(300, 200, 320, 240), ship).radius, 20);
    // The width would give 10 * 640 / 73 = 87.7, or 87, so the 88 shows that the view's height
    // sets the radius.
    EXPECT_EQ(overlayMarks(viewOn(300, 200, 73, 54.3), ship).radius, 88);  // 10 * 480 / 54.3 = 88.4
}

TEST(ScreenMathTest, EveryDoubleConvertsToAnIntTheWayACastTruncates) {
    const double nan = std::nan("");
    struct Case {
        double v;
        int full;   // held to int's range
        int held;   // held to -100 ... 100
    };
    // A plain cast is undefined for a double outside int's range or for one that is not a number,
    // so these cases have to be caught before converting. Fractions are dropped towards zero on
    // both sides: 2.9 gives 2 and -2.9 gives -2.
    const Case cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {-0.5, 0, 0},
        {100.7, 100, 100},
        {-100.7, -100, -100},
        {2147483647.9, INT_MAX, 100},
        {-2147483648.9, INT_MIN, -100},
        {1e300, INT_MAX, 100},
        {-1e300, INT_MIN, -100},
        {INFINITY, INT_MAX, 100},
        {-INFINITY, INT_MIN, -100},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncatedInt(c.v), c.full) << c.v;
        EXPECT_EQ(truncatedInt(c.v, -100, 100), c.held) << c.v;
    }
}

// Bodies far out of play, or with numbers that are none: what reaches the library is
// held to positions it can take, and a value that is not a number becomes 0.
TEST(ScreenMathTest, PlacementsOfBodiesFarOutOfPlayAreHeldToTheScreensLimits) {
    World world;
    useHeadlessLibrary();  // ftofix reports a scale it holds through the library's errno
    const double nan = std::nan("");
    Ship far(world, 1, 1e300, -1e300, 0);
    shape(far, nan, 10);
    const SpritePlacement ship = shipSpritePlacement(fullView, far, 32, 24);
    EXPECT_EQ(ship.x, SCREEN_COORD_LIMIT);
    EXPECT_EQ(ship.y, SCREEN_COORD_LIMIT);  // y is turned over
    EXPECT_EQ(ship.angle, 0);
    shape(far, 1e300, 10);
    // The ship's angle is the heading with its sign changed, so a huge positive heading ends at
    // the negative limit.
    EXPECT_EQ(shipSpritePlacement(fullView, far, 32, 24).angle, itofix(-FIXED_WHOLE_LIMIT));

    Ship lost(world, 1, nan, 100, 0);
    shape(lost, 0, nan);
    const SpritePlacement body = bodySpritePlacement(fullView, lost, 40, 30, lost.radius / 7);
    EXPECT_EQ(body.x, 0);
    // The body's own y is an ordinary 100. The radius that is not a number spoils the scale, which
    // enters the corner through half the sprite's height, so y becomes 0 too.
    EXPECT_EQ(body.y, 0);
    EXPECT_EQ(body.scale, 0);
    EXPECT_EQ(bodySpritePlacement(fullView, far, 40, 30, INFINITY).scale, 0x7FFFFFFF) << "the library's own ceiling";

    Ship wild(world, 1, 100, 200, 0);
    shape(wild, 0, 1e300);
    wild.vx = -1e300;
    wild.hpMax = 0;  // integrity over nothing: an infinite arc
    const OverlayMarks m = overlayMarks(fullView, wild);
    EXPECT_EQ(m.radius, SCREEN_COORD_LIMIT);
    EXPECT_EQ(m.leadX, -SCREEN_COORD_LIMIT);
    // Before it is used the arc's half-width is held to the limit less 64. The start is then
    // exactly -64 - (limit - 64) = -limit, and the end is -64 + (limit - 64) = limit - 128.
    EXPECT_EQ(m.arcFrom, itofix(-FIXED_WHOLE_LIMIT));
    EXPECT_EQ(m.arcTo, itofix(FIXED_WHOLE_LIMIT - 128));
    wild.hp = 0;  // 0 over 0
    // 0 over 0 is not a number and counts as 0, so the arc shrinks to the single angle at the
    // bottom.
    EXPECT_EQ(overlayMarks(fullView, wild).arcFrom, itofix(-64));

    EXPECT_EQ(panAt(ScreenPoint{nan, 100}), 0);
    // Far to the right the pan is held to 255, one more than a point inside the picture can give.
    EXPECT_EQ(panAt(ScreenPoint{1e300, 100}), 255);
    EXPECT_EQ(panAt(ScreenPoint{-1e300, 100}), 0);
}

}  // namespace
