// The computer's geometry of the wrapping field, its model of a shot, and its aim.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpu/aim.h"
#include "cpu/field_geometry.h"
#include "cpu/ship_model.h"
#include "entities/ship.h"
#include "world/world.h"

namespace {

using namespace cpu;

/// Contact distance of a shot and a ship, world units.
const double SHOT_ON_SHIP = SHIP_RADIUS + SHOT_RADIUS;

ShotSetup setupAt(Vec from, Vec target, Vec targetVel = {}) {
    ShotSetup s;
    s.from = from;
    s.target = target;
    s.targetVel = targetVel;
    return s;
}

TEST(CpuField, ShortestOffsetTakesTheShortWayAcrossTheEdges) {
    struct Case {
        Vec from, to, offset;
    };
    const Case cases[] = {
        {{630, 240}, {10, 240}, {20, 0}},      // across the right edge
        {{10, 5}, {630, 475}, {-20, -10}},     // across a corner
        {{100, 100}, {200, 150}, {100, 50}},   // the direct way is shorter
        {{300, 470}, {300, 10}, {0, 20}},      // across the top edge
    };
    for (const Case& c : cases) {
        const Vec d = shortestOffset(c.from, c.to);
        EXPECT_DOUBLE_EQ(d.x, c.offset.x) << c.from.x << "," << c.from.y;
        EXPECT_DOUBLE_EQ(d.y, c.offset.y) << c.from.x << "," << c.from.y;
    }
}

TEST(CpuField, TurnNeededTurnsTheShortWayRoundZero) {
    struct Case {
        double heading, target, turn;
    };
    const Case cases[] = {
        {0.1, TWO_PI - 0.3, -0.4},
        {6.0, 0.2, 0.2 + TWO_PI - 6.0},
        {1.0, 1.0 + PI - 0.01, PI - 0.01},
        {1.0, 1.0 + PI + 0.01, -(PI - 0.01)},
        {2.0, 2.0 + 4 * TWO_PI, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(turnNeeded(c.heading, c.target), c.turn, 1e-12) << c.heading;
}

TEST(CpuField, CoastingCoversTheDampedSumAndNeverMoreThanAHundredFirstFrames) {
    EXPECT_DOUBLE_EQ(coastTravel(1), 1);
    EXPECT_DOUBLE_EQ(coastTravel(2), 1.99);
    EXPECT_EQ(framesToCover(5.94, 5.94, 90), 1);
    EXPECT_EQ(framesToCover(5.94 * 1.99, 5.94, 90), 2);
    EXPECT_EQ(framesToCover(5.94 * 1.995, 5.94, 90), 3);
    // 1 + 0.99 + 0.99^2 + ... never reaches 100.
    EXPECT_EQ(framesToCover(600, 6, MAX_PLAN_FRAMES), -1);
    EXPECT_EQ(framesToCover(100, 6, 10), -1);
}

TEST(CpuShotModel, LaunchVelocityIsWhatTheShotsFirstMotionStepGivesIt) {
    // At rest: a push of 300 on mass 50 is 6, damped to 5.94.
    const Vec rest = shotLaunchVelocity({0, 0}, 0);
    EXPECT_DOUBLE_EQ(rest.x, 5.94);
    EXPECT_NEAR(rest.y, 0, 1e-15);
    // Moving at 2 along the push: the push is held back to 6 * sqrt(0.75).
    EXPECT_NEAR(shotLaunchVelocity({2, 0}, 0).x, (2 + 6 * std::sqrt(0.75)) * 0.99, 1e-12);
    // At the limit speed of 4 the push adds nothing.
    EXPECT_NEAR(shotLaunchVelocity({4, 0}, 0).x, 3.96, 1e-9);
}

TEST(CpuShotModel, CooldownAfterAShotFollowsTheEnergyLeft) {
    const int cases[][2] = {{1000, 0}, {500, 0}, {499, 1}, {460, 2}, {200, 15}, {50, 15}};
    for (const auto& c : cases) EXPECT_EQ(cooldownAfterShot(c[0]), c[1]) << c[0];
}

TEST(CpuShotModel, ContactDamageIsTheOtherRadiusRootTimesTheChangeOfVelocity) {
    // A shot (mass 50) meeting a ship (100) at 1.5 changes its velocity by 1.
    EXPECT_NEAR(contactDamage(SHIP_MASS, SHOT_MASS, SHOT_RADIUS, 1.5), std::sqrt(SHOT_RADIUS), 1e-12);
    // The big rock changes it by 1 at 1700 / 3200.
    EXPECT_NEAR(contactDamage(SHIP_MASS, 1600, 28, 1700.0 / 3200.0), std::sqrt(28.0), 1e-12);
    EXPECT_EQ(contactDamage(SHIP_MASS, 1600, 28, -1), 0);
}

TEST(CpuShotModel, OwnUpdateMovesDampsCountsDownAndRefills) {
    ShipView s;
    s.pos = {100, 100};
    s.vel = {2, -1};
    s.heading = 1;
    s.spin = 0.01;
    s.cooldown = 3;
    s.energy = 995;
    const ShipView a = afterOwnUpdate(s);
    EXPECT_DOUBLE_EQ(a.pos.x, 101.98);
    EXPECT_DOUBLE_EQ(a.pos.y, 99.01);
    EXPECT_DOUBLE_EQ(a.heading, 1.0099);
    EXPECT_EQ(a.cooldown, 2);
    EXPECT_EQ(a.energy, 1005);
    s.energy = 1000;
    EXPECT_EQ(afterOwnUpdate(s).energy, 1000);
}

TEST(CpuAim, AimsAcrossTheEdgeWhenThatIsShorter) {
    struct Case {
        Vec from, target;
        double heading;
    };
    const Case cases[] = {
        {{600, 240}, {60, 240}, 0},        // 100 to the right across the edge, not 540 to the left
        {{60, 240}, {600, 240}, PI},
        {{300, 440}, {300, 60}, PI / 2},   // across the top
        {{300, 100}, {300, 200}, PI / 2},  // no edge in the way
    };
    for (const Case& c : cases) {
        const ShotPlan plan = planShot(setupAt(c.from, c.target));
        EXPECT_TRUE(plan.reaches) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(turnNeeded(c.heading, plan.heading), 0, 1e-9) << c.from.x << "," << c.from.y;
    }
}

TEST(CpuAim, LeadsAMovingTargetOntoItsPath) {
    const ShotSetup s = setupAt({100, 240}, {300, 240}, {0, 1.5});
    const ShotPlan plan = planShot(s);
    ASSERT_TRUE(plan.reaches);
    EXPECT_GT(plan.heading, 0.05);  // ahead of the target, which climbs
    // Both coast, so after the planned flight the shot is at the target.
    const Vec shot = s.from + shotLaunchVelocity(s.shipVel, plan.heading) * coastTravel(plan.frames);
    const Vec target = s.target + s.targetVel * (DAMPING * coastTravel(plan.frames));
    EXPECT_LE(length(shot - target), SHOT_ON_SHIP + 1e-9);
    // Fired at where the target is now, the shot passes behind it.
    EXPECT_FALSE(checkShot(s, 0).reaches);
    EXPECT_TRUE(checkShot(s, plan.heading).reaches);
}

TEST(CpuAim, AShotThatCannotReachIsNotPlanned) {
    // Half the field away on both axes: 400 units whichever way, beyond a shot's flight.
    EXPECT_FALSE(planShot(setupAt({100, 100}, {420, 340})).reaches);
    // Within the field's reach, but not within the flight allowed.
    ShotSetup s = setupAt({100, 100}, {250, 100});
    EXPECT_TRUE(planShot(s).reaches);
    s.maxFrames = 10;
    EXPECT_FALSE(planShot(s).reaches);
    // A target that runs away as fast as the shot flies, unless it runs into the shot
    // round the field.
    s = setupAt({100, 100}, {200, 100}, {6.1, 0});
    EXPECT_TRUE(planShot(s).reaches);
    s.everyImage = false;
    EXPECT_FALSE(planShot(s).reaches);
}

TEST(CpuAim, AHeavyRockInTheWayBlocksTheShot) {
    std::vector<BodyView> rocks(1);
    rocks[0].radius = 28;
    rocks[0].mass = 1600;
    ShotSetup s = setupAt({100, 240}, {300, 240});
    s.obstacles = &rocks;
    rocks[0].pos = {200, 250};
    EXPECT_TRUE(planShot(s).blocked);
    rocks[0].pos = {200, 300};
    EXPECT_FALSE(planShot(s).blocked);
    rocks[0].pos = {200, 250};
    rocks[0].mass = 50;  // a shot in the way is pushed aside
    EXPECT_FALSE(planShot(s).blocked);
}

TEST(CpuAim, TurnsTheShortWayAndBrakesBeforeTheTarget) {
    struct Case {
        double heading, spin, target;
        int key;
    };
    const Case cases[] = {
        {0.1, 0, TWO_PI - 0.3, -1},  // right, through zero
        {6.0, 0, 0.2, +1},           // left, through zero
        {1.0, 0, 1.0, 0},            // on target and still
        {1.0, 0.05, 1.05, -1},       // turning too fast to stop in time
        {1.0, -0.02, 2.0, +1},       // turning the wrong way
    };
    for (const Case& c : cases) EXPECT_EQ(turnToward(c.heading, c.spin, c.target, TURN_STEP), c.key) << c.heading;
}

// The game itself decides whether a shot across an edge hits: it wraps positions only
// when it draws them, and bodies that overlap never collide.
class CpuAimOnTheField : public ::testing::Test {
protected:
    /// Fires one shot from a ship at from along heading at a ship resting at target and
    /// plays the game until the shot has flown far enough; true when the target was hit.
    static bool gameHits(Vec from, double heading, Vec target) {
        World world;
        world.addObject(new Ship(world, 1, from.x, from.y, heading));
        world.addObject(new Ship(world, 2, target.x, target.y, 0));
        Ship& shooter = static_cast<Ship&>(*world.objects[0]);
        const Ship& struck = static_cast<const Ship&>(*world.objects[1]);
        shooter.fire(world);
        for (int frame = 0; frame < 60; ++frame) {
            world.stepWorld(FrameInput{});
            for (const ObjectRef& o : world.objects) World::wrapPosition(*o);
        }
        return struck.hp < 100;
    }
};

TEST_F(CpuAimOnTheField, APlannedShotHitsAndAShotThatWouldTouchAcrossAnEdgeIsNotPlanned) {
    struct Case {
        Vec from, target;
        bool reaches;
    };
    const Case cases[] = {
        {{40, 240}, {600, 240}, true},    // across the left edge, touching well inside the field
        {{40, 240}, {630, 240}, false},   // the touch would lie beyond the right edge
        {{400, 240}, {630, 240}, true},   // the same target from its own side
        {{300, 30}, {300, 475}, false},   // across the bottom edge, touching beyond the top
    };
    for (const Case& c : cases) {
        ShotSetup s = setupAt(c.from, c.target);
        s.everyImage = false;
        const ShotPlan plan = planShot(s);
        EXPECT_EQ(plan.reaches, c.reaches) << c.target.x << "," << c.target.y;
        // Whatever the plan says, the game agrees on the heading the short way.
        const double heading = angleOf(shortestOffset(c.from, c.target));
        EXPECT_EQ(gameHits(c.from, heading, c.target), c.reaches) << c.target.x << "," << c.target.y;
    }
}

}  // namespace
