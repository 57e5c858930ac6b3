#include <gtest/gtest.h>

#include <allegro.h>

#include <cmath>
#include <memory>
#include <vector>

#include "entities/explosion.h"
#include "entities/kinput.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "world/random.h"
#include "world/world.h"

namespace {

double speedOf(const CObject& body) { return std::sqrt(body.vx * body.vx + body.vy * body.vy); }

int countKind(const World& world, int kind) {
    int n = 0;
    for (const ObjectRef& o : world.objects) n += o->kind == kind;
    return n;
}

class ShipTest : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        world.random.seed(7942);
    }
};

TEST_F(ShipTest, FreshShipHasTheOpeningValues) {
    const Ship ship(world, 2, 426, 245, -0.5);
    EXPECT_EQ(ship.kind, KIND_SHIP);
    EXPECT_EQ(ship.owner, 2);
    EXPECT_EQ(ship.x, 426);
    EXPECT_EQ(ship.y, 245);
    EXPECT_EQ(ship.heading, wrapAngle(-0.5));
    EXPECT_EQ(ship.radius, 10);
    EXPECT_EQ(ship.mass, 100);
    EXPECT_EQ(ship.hp, 100);
    EXPECT_EQ(ship.hpMax, 100);
    EXPECT_EQ(ship.energy, 1000);
    EXPECT_EQ(ship.cooldown, 0);
    EXPECT_FALSE(ship.thrusting);
    EXPECT_EQ(ship.vx, 0);
    EXPECT_EQ(ship.vy, 0);
    EXPECT_EQ(ship.spin, 0);
}

TEST_F(ShipTest, TurnStepDependsOnSpeedSpinSenseAndCooldown) {
    struct Case {
        double speed;
        int cooldown;
        int direction;
        double spinAfter;
    };
    // From spin exactly 0: near rest only the negative direction "matches" spin > 0
    // (both false), so it gets the fine step.
    const Case cases[] = {
        {0, 0, -1, -0.0015},       {0, 0, +1, +0.003},        {0.0249, 0, -1, -0.0015},
        {0.025, 0, -1, -0.003},    {0.025, 0, +1, +0.003},    {3, 0, -1, -0.003},
        {0.025, 4, +1, +0.0015},   {0.025, 4, -1, -0.0015},   {0, 4, -1, -0.00075},
        {0, 4, +1, +0.0015},
    };
    for (const Case& c : cases) {
        Ship ship(world, 1, 100, 100, 0);
        ship.vx = c.speed;
        ship.cooldown = c.cooldown;
        ship.turn(c.direction);
        EXPECT_DOUBLE_EQ(ship.spin, c.spinAfter)
            << "speed " << c.speed << " cooldown " << c.cooldown << " direction " << c.direction;
    }
}

TEST_F(ShipTest, SoftSpinLimitHoldsBackOnlyStepsThatRaiseTheSpin) {
    struct Case {
        double spin;
        int cooldown;
        int direction;
        double spinAfter;
    };
    const Case cases[] = {
        // limit 0.1: r = 1 - 0.0025 / 0.01 = 0.75
        {0.05, 0, +1, 0.05 + 0.003 * std::sqrt(0.75)},
        // at the limit nothing more is added
        {0.1, 0, +1, 0.1},
        {0.2, 0, +1, 0.2},
        // lowering the spin is never scaled
        {0.1, 0, -1, 0.1 - 0.003},
        {0.2, 0, -1, 0.2 - 0.003},
        // while cooling down the limit is 0.05 and the step halved
        {0.05, 3, +1, 0.05},
        {0.025, 3, +1, 0.025 + 0.0015 * std::sqrt(0.75)},
        {-0.05, 3, -1, -0.05},
    };
    for (const Case& c : cases) {
        Ship ship(world, 1, 100, 100, 0);
        ship.vx = 1;  // well above the fine-turn speed
        ship.spin = c.spin;
        ship.cooldown = c.cooldown;
        ship.turn(c.direction);
        EXPECT_DOUBLE_EQ(ship.spin, c.spinAfter)
            << "spin " << c.spin << " cooldown " << c.cooldown << " direction " << c.direction;
    }
}

// With the ship already spinning. Near rest (below 0.025 a frame) a turn the same way
// as the spin takes the fine step of 0.0015, any other the step of 0.003; cooling down
// halves the step. A step that raises the spin is scaled by sqrt(1 - spin^2 / limit^2),
// limit 0.1 (0.05 cooling down): sqrt(0.75) = 0.8660254037844386 at spin 0.05 of 0.1,
// sqrt(0.96) = 0.9797958971132712 at 0.02 of 0.1, sqrt(0.84) = 0.9165151389911680 at
// 0.02 of 0.05. Turning +1 (left) raises the spin, -1 (right) lowers it.
TEST_F(ShipTest, TurnsOfASpinningShipTakeTheirStepAndSign) {
    struct Case {
        double spin, speed;
        int cooldown, direction;
        double spinAfter;
    };
    const Case cases[] = {
        {0.05, 0, 0, +1, 0.05129903810567666},    // fine, raising: 0.05 + 0.0015 * 0.8660254
        {0.05, 0, 0, -1, 0.047},                  // against the spin: full 0.003, not scaled
        {-0.05, 0, 0, -1, -0.05129903810567666},  // fine, raising the size the other way
        {-0.05, 0, 0, +1, -0.047},
        {0.05, 1, 0, +1, 0.05259807621135332},    // moving: 0.05 + 0.003 * 0.8660254
        {0.05, 1, 0, -1, 0.047},
        {-0.02, 1, 0, -1, -0.022939387691339814}, // -0.02 - 0.003 * 0.9797959
        {0.02, 0, 3, +1, 0.020687386354243376},   // 0.02 + 0.00075 * 0.9165151
        {0.02, 0, 3, -1, 0.0185},                 // 0.02 - 0.0015
        {-0.02, 0, 3, +1, -0.0185},
    };
    for (const Case& c : cases) {
        Ship ship(world, 1, 100, 100, 0);
        ship.spin = c.spin;
        ship.vx = c.speed;
        ship.cooldown = c.cooldown;
        ship.turn(c.direction);
        EXPECT_DOUBLE_EQ(ship.spin, c.spinAfter)
            << "spin " << c.spin << " speed " << c.speed << " cooldown " << c.cooldown << " direction " << c.direction;
    }
    // The sign reaches the heading: a left turn from rest turns the ship towards larger
    // angles in its next update, a right turn towards smaller ones.
    for (int direction : {+1, -1}) {
        Ship ship(world, 1, 100, 100, 1);
        ship.turn(direction);
        ship.update(world);
        EXPECT_EQ(ship.heading > 1, direction > 0) << "direction " << direction;
    }
}

TEST_F(ShipTest, FireHeldFromFullEnergyGivesSevenShotsInARowThenWaitsTwoFrames) {
    world.addObject(new Ship(world, 1, 213, 240, 0));
    const std::shared_ptr<Ship> ship = castObject<Ship>(world.lastObject());
    world.addObject(new kinput(world, GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H, world.lastObject()));
    FrameInput fire;
    fire.set(GameKey::H, true);

    struct Frame {
        int shots;     // shots in the world after the frame
        int sounds;    // shot sounds: each lives into the next frame's update only
        int energy;
        int cooldown;
    };
    const Frame expected[] = {
        {1, 1, 900, 0}, {2, 1, 810, 0}, {3, 1, 720, 0}, {4, 1, 630, 0},
        {5, 1, 540, 0}, {6, 1, 450, 0}, {7, 1, 360, 2},
        {7, 0, 370, 1},  // cooling down: no shot, energy recovers
        {8, 1, 280, 6},  // 380 before the eighth shot; 280 / 20 = 14 gives 6
    };
    for (int frame = 0; frame < 9; ++frame) {
        world.stepWorld(fire);
        const Frame& e = expected[frame];
        EXPECT_EQ(countKind(world, KIND_ROCK), e.shots) << "frame " << frame + 1;
        EXPECT_EQ(countKind(world, KIND_SOUND), e.sounds) << "frame " << frame + 1;
        EXPECT_EQ(ship->energy, e.energy) << "frame " << frame + 1;
        EXPECT_EQ(ship->cooldown, e.cooldown) << "frame " << frame + 1;
    }
}

TEST_F(ShipTest, FireSetsEnergyAndCooldownFromWhatIsLeft) {
    struct Case {
        int energy;
        int energyAfter;
        int cooldown;
    };
    const Case cases[] = {
        {1000, 900, 0}, {500, 400, 0}, {499, 399, 1}, {200, 100, 15},
        {120, 20, 15},  {50, 0, 15},   {0, 0, 15},
    };
    for (const Case& c : cases) {
        world.objects.clear();
        Ship ship(world, 2, 50, 60, 1.0);
        ship.energy = c.energy;
        ship.fire(world);
        EXPECT_EQ(ship.energy, c.energyAfter) << "from " << c.energy;
        EXPECT_EQ(ship.cooldown, c.cooldown) << "from " << c.energy;
        // A shot, then its sound at the ship.
        ASSERT_EQ(world.objects.size(), 2u) << "from " << c.energy;
        EXPECT_EQ(world.objects[0]->kind, KIND_ROCK);
        EXPECT_EQ(world.objects[0]->owner, 2);
        const std::shared_ptr<Sound> sound = castObject<Sound>(world.objects[1]);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->cue, CUE_SHOT);
        EXPECT_EQ(sound->x, 50);
        EXPECT_EQ(sound->y, 60);
    }
}

TEST_F(ShipTest, FireWhileCoolingDownDoesNothing) {
    Ship ship(world, 1, 50, 60, 1.0);
    ship.energy = 700;
    ship.cooldown = 3;
    ship.fire(world);
    EXPECT_TRUE(world.objects.empty());
    EXPECT_EQ(ship.energy, 700);
    EXPECT_EQ(ship.cooldown, 3);
}

TEST_F(ShipTest, ThrustFromRestPushesHalfAsHardBelowHundredEnergy) {
    struct Case {
        int energy;
        double speed;
        int energyAfter;
    };
    const Case cases[] = {{1000, 0.07, 995}, {100, 0.07, 95}, {99, 0.035, 94}, {3, 0.035, 0}, {0, 0.035, 0}};
    for (const Case& c : cases) {
        Ship ship(world, 1, 100, 100, 0);
        ship.energy = c.energy;
        ship.spin = 0.02;
        ship.thrust(7);
        EXPECT_DOUBLE_EQ(ship.vx, c.speed) << "energy " << c.energy;
        EXPECT_EQ(ship.vy, 0) << "energy " << c.energy;
        EXPECT_EQ(ship.energy, c.energyAfter) << "energy " << c.energy;
        EXPECT_DOUBLE_EQ(ship.spin, 0.02 * 0.9);
        EXPECT_TRUE(ship.thrusting);
        // Thrust acts on the velocity at once, not through the push.
        EXPECT_EQ(ship.fx, 0);
        EXPECT_EQ(ship.fy, 0);
    }
}

TEST_F(ShipTest, ForwardThrustAtTheLimitSpeedOnlyTurnsTheVelocity) {
    struct Case {
        double speed;
        int cooldown;
    };
    // Limit 4 when ready to fire, 2 while cooling down.
    const Case cases[] = {{4, 0}, {5, 0}, {2, 1}, {3, 5}};
    for (const Case& c : cases) {
        Ship ship(world, 1, 100, 100, PI / 2);  // thrust across the motion
        ship.vx = c.speed;
        ship.cooldown = c.cooldown;
        ship.thrust(7);
        EXPECT_DOUBLE_EQ(speedOf(ship), c.speed) << "speed " << c.speed;
        // Pointed where the unlimited push would have taken it: (speed, 0.07).
        EXPECT_NEAR(std::atan2(ship.vy, ship.vx), std::atan2(0.07, c.speed), 1e-12) << "speed " << c.speed;
    }
}

TEST_F(ShipTest, ForwardThrustBelowTheLimitGainsSpeed) {
    // 2 units per frame is the limit only while cooling down.
    Ship ship(world, 1, 100, 100, 0);
    ship.vx = 2;
    ship.thrust(7);
    EXPECT_DOUBLE_EQ(ship.vx, 2 + 0.07 * std::sqrt(0.75));
    EXPECT_EQ(ship.vy, 0);
}

TEST_F(ShipTest, ReverseThrustAgainstTheMotionSlowsByTheFullAmount) {
    for (int cooldown : {0, 3}) {
        Ship ship(world, 1, 100, 100, 0);
        ship.vx = 4;
        ship.cooldown = cooldown;
        ship.thrust(-3);
        EXPECT_DOUBLE_EQ(ship.vx, 3.97) << "cooldown " << cooldown;
        EXPECT_EQ(ship.vy, 0);
    }
}

TEST_F(ShipTest, UpdateRecoversEnergyOnlyBelowFull) {
    const int cases[][2] = {{999, 1009}, {990, 1000}, {1000, 1000}, {1005, 1005}, {0, 10}};
    for (const auto& c : cases) {
        Ship ship(world, 1, 100, 100, 0);
        ship.energy = c[0];
        EXPECT_FALSE(ship.update(world));
        EXPECT_EQ(ship.energy, c[1]) << "from " << c[0];
    }
}

TEST_F(ShipTest, UpdateMovesAndDampsTheSpinTwice) {
    Ship ship(world, 1, 100, 100, 0);
    ship.vx = 1;
    ship.spin = 0.02;
    ship.cooldown = 2;
    EXPECT_FALSE(ship.update(world));
    EXPECT_DOUBLE_EQ(ship.x, 100.99);
    EXPECT_DOUBLE_EQ(ship.spin, 0.02 * 0.99 * 0.995);
    EXPECT_DOUBLE_EQ(ship.heading, 0.02 * 0.99);  // turned by the spin of the motion step
    EXPECT_EQ(ship.cooldown, 1);
}

TEST_F(ShipTest, ShipWithoutIntegrityExplodesAtItsNextUpdateWithoutMoving) {
    for (int hp : {0, -7}) {
        world.objects.clear();
        Ship ship(world, 2, 100, 200, 1.0);
        ship.vx = 1;
        ship.vy = -2;
        ship.hp = hp;
        EXPECT_TRUE(ship.update(world)) << "hp " << hp;
        EXPECT_EQ(ship.x, 100);
        EXPECT_EQ(ship.y, 200);
        ASSERT_EQ(world.objects.size(), 1u);
        const std::shared_ptr<Explosion> boom = castObject<Explosion>(world.objects[0]);
        ASSERT_TRUE(boom);
        EXPECT_EQ(boom->x, 100);
        EXPECT_EQ(boom->y, 200);
        EXPECT_EQ(boom->owner, 2);
        EXPECT_EQ(boom->radiusMax, 20);
    }
}

TEST_F(ShipTest, TakesContactsWithShipsAndRocksOnly) {
    const Ship ship(world, 1, 0, 0, 0);
    const Ship other(world, 2, 0, 0, 0);
    Rock* rock = splitRock(world, nullptr);
    const Sound sound(world, CUE_SHOT, 0, 0);
    EXPECT_EQ(ship.collisionFlags(other), 15);
    EXPECT_EQ(ship.collisionFlags(*rock), 15);
    EXPECT_EQ(ship.collisionFlags(sound), 0);
    delete rock;
}

}  // namespace
