/*
 * Pins the state CObject's constructor leaves for different kinds, with and without a parent, and
 * how wrapAngle reduces angles. Without a parent the kind decides: a rock gets a random place and
 * course, while ships, explosions and the like get fixed defaults. With a parent, the copies
 * tested here take over its state and have their velocity rebuilt from speed and course.
 * Construction uses up random numbers, so tests seed the generator just before building and then
 * check the count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/object.h"
#include "world/random.h"
#include "world/world.h"

#include "test_support.h"

namespace {

// Turns a 15-bit draw into an angle: 16384 gives pi, and the largest draw, 32767, stays just below
// a full turn.
double drawnAngle(int r) { return ((r * (1.0 / 32768.0)) * 2) * 3.141592653589793; }

class ObjectBase : public ::testing::Test {
protected:
    // Made anew for each test, so the controller row and the generator never carry over from
    // another one.
    World world;
};

}  // namespace

TEST_F(ObjectBase, ControllersSitInARowAndTakeTheParentsOwnerOnly) {
    CObject ship(world, nullptr, KIND_SHIP);
    ship.owner = 2;
    ship.vx = 3;  // a copy would take this motion; a controller must not
    ship.hp = 55;

    // Seeding sets the draw count back to zero, which keeps the ship's own draws out of the total
    // below.
    world.random.seed(11);
    CObject first(world, nullptr, KIND_CONTROLLER);
    CObject second(world, &ship, KIND_CONTROLLER);
    EXPECT_EQ(world.random.draws(), 4u) << "two draws per construction";
    EXPECT_EQ(world.nextControllerX, 28) << "a third controller would sit at x = 28";

    // The row starts at 4 and moves on by 12 for each controller: 4, 16, then 28 for the next.
    EXPECT_EQ(first.x, 4);
    EXPECT_EQ(second.x, 16);
    for (const CObject* c : {&first, &second}) {
        EXPECT_EQ(c->kind, KIND_CONTROLLER);
        EXPECT_EQ(c->y, 12);
        EXPECT_EQ(c->hp, 99);
        EXPECT_EQ(c->hpMax, 99);
        EXPECT_EQ(c->radius, 3);
        EXPECT_EQ(c->mass, 100);
        EXPECT_EQ(c->spin, 0);
        EXPECT_EQ(c->heading, 1.1);
        EXPECT_EQ(std::fabs(c->vx) + std::fabs(c->vy), 0) << "speed 0";
        EXPECT_EQ(c->fx, 0);
        EXPECT_EQ(c->fy, 0);
        EXPECT_TRUE(c->links.empty());
    }
    // The owner is the one value that differs by parent: 0 without one, the ship's 2 with it.
    EXPECT_EQ(first.owner, 0);
    EXPECT_EQ(second.owner, 2);
}

TEST_F(ObjectBase, RandomRockTakesItsPlaceFromTheThirdAndFourthDraws) {
    // Peeking reseeds the world, so the rock draws these same four numbers: course, heading, y, x.
    const std::vector<int> r = peekDraws(world, 4242, 4);
    CObject rock(world, nullptr, KIND_ROCK);
    EXPECT_EQ(world.random.draws(), 4u);

    // 640 x 480 world: y divides by 32767 / 480 + 1 = 69, x by 32767 / 640 + 1 = 52.
    EXPECT_EQ(rock.y, r[2] / 69);
    EXPECT_EQ(rock.x, r[3] / 52);
    const double alpha1 = drawnAngle(r[0]);
    const double alpha2 = drawnAngle(r[1]);
    // The first draw sets the direction of travel at speed 0.1; the second sets only the heading,
    // so a rock need not face the way it moves.
    EXPECT_NEAR(rock.vx, 0.1 * std::cos(alpha1), 1e-15);
    EXPECT_NEAR(rock.vy, 0.1 * std::sin(alpha1), 1e-15);
    EXPECT_NEAR(std::sqrt(rock.vx * rock.vx + rock.vy * rock.vy), 0.1, 1e-15);
    EXPECT_DOUBLE_EQ(rock.heading, alpha2);
    EXPECT_EQ(rock.kind, KIND_ROCK);
    EXPECT_EQ(rock.hp, 10);
    EXPECT_EQ(rock.hpMax, 10);
    EXPECT_EQ(rock.radius, 5);
    EXPECT_EQ(rock.mass, 200);
    EXPECT_EQ(rock.spin, 0);
    EXPECT_EQ(rock.owner, 0);
}

TEST_F(ObjectBase, RandomRockLandsOnWholeNumbersInsideTheWorld) {
    world.random.seed(1);
    for (int i = 0; i < 3000; ++i) {
        CObject rock(world, nullptr, KIND_ROCK);
        ASSERT_EQ(rock.x, std::floor(rock.x));
        ASSERT_EQ(rock.y, std::floor(rock.y));
        ASSERT_GE(rock.x, 0);
        // The bounds follow from the integer divisions: 32767 / 52 is 630 and 32767 / 69 is 474,
        // so a rock never starts at the far right or bottom edge.
        ASSERT_LE(rock.x, 630);
        ASSERT_GE(rock.y, 0);
        ASSERT_LE(rock.y, 474);
        ASSERT_GE(rock.heading, 0);
        ASSERT_LT(rock.heading, TWO_PI);
    }
}

TEST_F(ObjectBase, DefaultVariantForEveryOtherKindWithoutParent) {
    for (int kind : {KIND_SHIP, KIND_EXPLOSION, KIND_SOUND, KIND_STARFIELD}) {
        SCOPED_TRACE(kind);
        world.random.seed(99);
        CObject o(world, nullptr, kind);
        // Two draws even here: dropping them would shift the numbers every later object gets from
        // the same seed.
        EXPECT_EQ(world.random.draws(), 2u) << "the two draws are made although unused";
        EXPECT_EQ(o.kind, kind);
        EXPECT_EQ(o.x, 40);
        EXPECT_EQ(o.y, 40);
        EXPECT_EQ(o.vx, 0);
        EXPECT_EQ(o.vy, 0);
        EXPECT_EQ(o.hp, 97);
        EXPECT_EQ(o.hpMax, 97);
        EXPECT_EQ(o.radius, 3);
        EXPECT_EQ(o.mass, 100);
        EXPECT_EQ(o.spin, 0);
        EXPECT_EQ(o.heading, 0);
        EXPECT_EQ(o.owner, 0);
    }
}

// Every parent value is set to something other than the defaults, so a field that was not copied
// shows up.
TEST_F(ObjectBase, CopyOfParentAtRestHasNoMotionAndCourseZero) {
    CObject parent(world, nullptr, KIND_SHIP);
    parent.x = 12.5;
    parent.y = -3;
    parent.vx = parent.vy = 0;
    parent.hp = 41;
    parent.hpMax = 90;
    parent.radius = 8;
    parent.spin = 0.3;
    parent.heading = 2;
    parent.mass = 77;
    parent.owner = 2;

    world.random.seed(5);
    CObject copy(world, &parent, KIND_EXPLOSION);
    EXPECT_EQ(world.random.draws(), 2u);
    EXPECT_EQ(copy.kind, KIND_EXPLOSION);
    EXPECT_EQ(copy.x, 12.5);
    EXPECT_EQ(copy.y, -3);
    // Course 0 gives +0 in both components; any course in (pi/2, 3pi/2) would give -0.
    EXPECT_EQ(copy.vx, 0);
    EXPECT_EQ(copy.vy, 0);
    // EXPECT_EQ takes -0 and +0 as equal, so the sign bit has to be checked separately.
    EXPECT_FALSE(std::signbit(copy.vx));
    EXPECT_FALSE(std::signbit(copy.vy));
    EXPECT_EQ(copy.hp, 41);
    EXPECT_EQ(copy.hpMax, 41) << "the parent's current hp, not its hpMax";
    EXPECT_EQ(copy.radius, 8);
    EXPECT_EQ(copy.spin, 0.3);
    EXPECT_EQ(copy.heading, 2);
    EXPECT_EQ(copy.mass, 77);
    EXPECT_EQ(copy.owner, 2);
    EXPECT_EQ(copy.fx, 0);
    EXPECT_EQ(copy.fy, 0);

    // A parent at rest with a negative zero in x still gives course 0, not pi.
    parent.vx = -0.0;
    // std::atan2(0, -0.0) is pi, and a zero speed times cos(pi) would be -0, which the sign bit
    // reveals.
    CObject fromNegativeZero(world, &parent, KIND_EXPLOSION);
    EXPECT_FALSE(std::signbit(fromNegativeZero.vx));
}

TEST_F(ObjectBase, CopyFollowsTheParentsMotion) {
    CObject parent(world, nullptr, KIND_SHIP);
    parent.vx = -2;
    parent.vy = 0;
    CObject backwards(world, &parent, KIND_ROCK);
    // Course pi: cos gives exactly -1, sin leaves the tiny sin(pi).
    EXPECT_EQ(backwards.vx, -2);
    EXPECT_EQ(backwards.vy, 2 * std::sin(3.141592653589793));

    parent.vx = 3;
    parent.vy = -4;  // course below 0 is brought into [0, 2 pi)
    // Speed 5 at a course of about 5.356 gives back (3, -4) only to within rounding, hence the
    // tolerance.
    CObject oblique(world, &parent, KIND_ROCK);
    EXPECT_NEAR(oblique.vx, 3, 1e-14);
    EXPECT_NEAR(oblique.vy, -4, 1e-14);
}

// The result can equal 2 pi itself for a tiny negative angle, so callers must not count on it
// being strictly below a full turn.
TEST(WrapAngle, ReducesIntoOneTurn) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {
        {-0.5, TWO_PI - 0.5},
        {TWO_PI, 0},
        {7, 7 - TWO_PI},
        {0, 0},
        {1, 1},
        {3 * TWO_PI + 0.25, 0.25},
        // fmod keeps the sign: a tiny negative angle rounds up to exactly 2 pi, kept so.
        {-1e-300, TWO_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(wrapAngle(c.in), c.out, 1e-15);
    }
    // The remainder of -7 is about -0.717; adding one turn gives about 5.566, which is 4 pi - 7.
    EXPECT_NEAR(wrapAngle(-7), 4 * 3.141592653589793 - 7, 1e-15);
    // The tolerance in the loop would let a neighbouring double through, so the two edge results
    // are compared exactly.
    EXPECT_EQ(wrapAngle(TWO_PI), 0);
    EXPECT_EQ(wrapAngle(-1e-300), TWO_PI);
}
