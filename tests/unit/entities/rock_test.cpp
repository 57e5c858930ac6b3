/*
 * Checks how rocks are created, split, hit, destroyed and fired by comparing them with formulas
 * recomputed from the same random draws. A typical test picks a seed, reads the coming draws as
 * plain integers, runs the code under test and derives the expected mass, place or kick from those
 * integers. This ties the tests to the order in which draws are used, so an extra or swapped draw
 * in the rock code breaks them. The world's generator is shared by everything built in a test, so
 * seeding has to come after the setup objects are made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "entities/explosion.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "world/object.h"
#include "world/random.h"
#include "world/world.h"

#include "test_support.h"

namespace {

// The first seed whose next n draws satisfy ok.
template <class Ok>
std::uint32_t findSeed(int n, Ok ok) {
    // The search has no upper limit, so a condition that no seed can meet hangs the test instead
    // of failing it.
    for (std::uint32_t s = 1;; ++s) {
        // A generator of its own for each seed leaves the world's draw count untouched.
        GameRandom random;
        random.seed(s);
        std::vector<int> r;
        for (int i = 0; i < n; ++i) r.push_back(random.next());
        if (ok(r)) return s;
    }
}

// A seed whose draw number `index` (0 = the first after seeding) is `value`.
std::uint32_t seedWithDraw(int index, int value) {
    // Draws just far enough to reach the index: for index 0 one draw per seed is enough.
    return findSeed(index + 1, [&](const std::vector<int>& r) { return r[index] == value; });
}

// Maps a draw of 0 to 32767 onto [0, 1); the highest gives 0.99997, so 1 is never reached.
double fraction(int r) { return r * (1.0 / 32768.0); }

// Makes a big rock and overwrites its size, keeping radius and integrity in step with the mass:
// 100 gives radius 7, 50 gives 4.95, and 33.5 is cut to 33 hp. Making the big rock uses up draws,
// so callers seed afterwards. The caller owns the result.
std::unique_ptr<Rock> rockOfMass(World& world, double m) {
    std::unique_ptr<Rock> rock(splitRock(world, nullptr));
    rock->mass = m;
    rock->radius = 7 * std::sqrt(m / 100);
    rock->hp = rock->hpMax = static_cast<int>(m);
    return rock;
}

// GoogleTest builds a new fixture for each test, so no objects or draws carry over from one to the
// next.
class Rocks : public ::testing::Test {
protected:
    World world;
};

}  // namespace

TEST_F(Rocks, BigRockIsPlacedByTheRandomRockVariant) {
    const std::vector<int> r = peekDraws(world, 321, 4);
    std::unique_ptr<Rock> rock(splitRock(world, nullptr));
    EXPECT_EQ(world.random.draws(), 4u) << "no draws beyond the base construction's";
    EXPECT_EQ(rock->kind, KIND_ROCK);
    EXPECT_EQ(rock->mass, 1600);
    EXPECT_EQ(rock->radius, 28);
    EXPECT_EQ(rock->hp, 1600);
    EXPECT_EQ(rock->hpMax, 1600);
    EXPECT_EQ(rock->owner, 0);
    // Integer division keeps the start in a fixed range: y is at most 32767 / 69 = 474 and x at
    // most 32767 / 52 = 630.
    EXPECT_EQ(rock->y, r[2] / 69);
    EXPECT_EQ(rock->x, r[3] / 52);
    EXPECT_NEAR(std::sqrt(rock->vx * rock->vx + rock->vy * rock->vy), 0.1, 1e-15);
}

TEST_F(Rocks, SmallestFragmentFromTheBigRock) {
    std::unique_ptr<Rock> parent(splitRock(world, nullptr));
    parent->x = 100;
    parent->y = 200;
    parent->vx = 0.3;
    parent->vy = -0.2;
    parent->spin = 0.05;
    parent->heading = 1;
    parent->owner = 2;

    // Draws: the fragment's base two, then f, theta, phi, k. Make f = 0, and keep theta
    // and phi off the axes so that every component of placement and kick shows.
    auto offAxis = [](int r) {
        const double a = fraction(r) * TWO_PI;
        return std::fabs(std::cos(a)) > 0.2 && std::fabs(std::sin(a)) > 0.2;
    };
    // Only about one seed in 32768 has d[2] == 0, so this tries many. Requiring d[5] above 1000
    // keeps the kick over 0.03, large enough to show in the velocities.
    const std::uint32_t seed = findSeed(6, [&](const std::vector<int>& d) {
        return d[2] == 0 && offAxis(d[3]) && offAxis(d[4]) && d[5] > 1000;
    });
    const std::vector<int> r = peekDraws(world, seed, 6);
    std::unique_ptr<Rock> fragment(splitRock(world, parent.get()));
    EXPECT_EQ(world.random.draws(), 6u);

    // With f = 0 the mass is the bottom of its range, 0 * (1600 / 2 - 8) + 8 = 8, which leaves the
    // parent 1592.
    EXPECT_NEAR(fragment->mass, 8, 1e-12);
    EXPECT_NEAR(fragment->radius, 7 * std::sqrt(0.08), 1e-12);
    EXPECT_NEAR(fragment->radius, 1.98, 0.001);
    EXPECT_EQ(fragment->hp, 8);
    EXPECT_EQ(fragment->hpMax, 8);
    EXPECT_NEAR(parent->mass, 1592, 1e-9);
    EXPECT_NEAR(parent->radius, 7 * std::sqrt(15.92), 1e-12);
    EXPECT_EQ(parent->hp, 1592);
    EXPECT_EQ(parent->hpMax, 1592);

    // Copied from the parent.
    EXPECT_EQ(fragment->kind, KIND_ROCK);
    EXPECT_EQ(fragment->owner, 2);
    EXPECT_EQ(fragment->spin, 0.05);
    EXPECT_EQ(fragment->heading, 1);
    EXPECT_EQ(parent->owner, 2);

    // Placement along theta: each moves by half the other's new radius.
    const double theta = fraction(r[3]) * TWO_PI;
    const double rp = 7 * std::sqrt(15.92), rf = 7 * std::sqrt(0.08);
    EXPECT_NEAR(fragment->x, 100 + rp / 2 * std::cos(theta), 1e-12);
    EXPECT_NEAR(fragment->y, 200 + rp / 2 * std::sin(theta), 1e-12);
    EXPECT_NEAR(parent->x, 100 - rf / 2 * std::cos(theta), 1e-12);
    EXPECT_NEAR(parent->y, 200 - rf / 2 * std::sin(theta), 1e-12);
    // The centres end up half the sum of the radii apart, about (27.93 + 1.98) / 2 = 14.95, so the
    // two still overlap right after the split.
    EXPECT_NEAR(std::hypot(fragment->x - parent->x, fragment->y - parent->y), (rp + rf) / 2, 1e-12);

    // Kick: angle phi first, then magnitude k; the same vector for both, whatever the masses.
    const double phi = fraction(r[4]) * TWO_PI;
    const double k = fraction(r[5]);
    EXPECT_NEAR(fragment->vx, 0.3 + k * std::cos(phi), 1e-15);
    EXPECT_NEAR(fragment->vy, -0.2 + k * std::sin(phi), 1e-15);
    EXPECT_NEAR(parent->vx, 0.3 - k * std::cos(phi), 1e-15);
    EXPECT_NEAR(parent->vy, -0.2 - k * std::sin(phi), 1e-15);
}

TEST_F(Rocks, FragmentMassFollowsTheDrawnFraction) {
    for (double m : {1600.0, 50.0, 33.5}) {
        for (std::uint32_t s = 1; s <= 40; ++s) {
            SCOPED_TRACE(testing::Message() << "mass " << m << ", seed " << s);
            // A new parent for each seed, because splitting shrinks it. It must exist before the
            // seeding below, or its own draws would shift the fragment's.
            std::unique_ptr<Rock> parent = rockOfMass(world, m);
            const std::vector<int> r = peekDraws(world, s, 3);
            std::unique_ptr<Rock> fragment(splitRock(world, parent.get()));
            // For mass 50 the range is 8 to 25: a draw of 16384 gives 0.5 * 17 + 8 = 16.5.
            const double mn = fraction(r[2]) * (m / 2 - 8) + 8;
            EXPECT_NEAR(fragment->mass, mn, 1e-9);
            EXPECT_GE(fragment->mass, 8 - 1e-9);
            EXPECT_LT(fragment->mass, m / 2);
            EXPECT_NEAR(parent->mass + fragment->mass, m, 1e-9) << "mass moves, none is lost";
            EXPECT_NEAR(fragment->radius, 7 * std::sqrt(fragment->mass / 100), 1e-12);
            EXPECT_NEAR(parent->radius, 7 * std::sqrt(parent->mass / 100), 1e-12);
            // Each side is truncated separately, so a point of integrity can vanish though no mass
            // does: 16.5 and 33.5 become 16 and 33, together 49.
            EXPECT_EQ(fragment->hp, static_cast<int>(fragment->mass));
            EXPECT_EQ(fragment->hpMax, fragment->hp);
            EXPECT_EQ(parent->hp, static_cast<int>(parent->mass));
            EXPECT_EQ(parent->hpMax, parent->hp);
        }
    }
}

TEST_F(Rocks, LightRocksDrawNothingWhenHit) {
    CObject other(world, nullptr, KIND_SHIP);
    other.radius = 1;
    struct Case {
        double mass;
        std::uint64_t draws;
    };
    // The limit is 16 because the fragment's range, 8 to half the mass, is empty there. Anything
    // above it, however little, costs at least the shedding draw.
    for (const Case c : {Case{8, 0}, Case{16, 0}, Case{16.000001, 1}, Case{17, 1}}) {
        SCOPED_TRACE(c.mass);
        std::unique_ptr<Rock> rock = rockOfMass(world, c.mass);
        rock->hp = 3;  // hit hard: a heavier one would be likely to shed
        // Seeding also sets the draw count back to 0, which drops the draws spent on making the
        // rock.
        world.random.seed(1);
        rock->onImpact(world, other, 2, 0);
        if (c.draws == 0) {
            EXPECT_EQ(world.random.draws(), 0u);
            EXPECT_EQ(rock->hp, 1) << "damage sqrt(1) * 2, and nothing else";
            EXPECT_TRUE(world.objects.empty());
        } else {
            // Not an exact count: with 1 hp left of 16 or 17 the rock nearly always sheds, and the
            // fragment draws more.
            EXPECT_GE(world.random.draws(), 1u);
        }
        world.objects.clear();
    }
}

// The rock keeps whole when u <= (hp / hpMax)^2, with hp taken after the damage.
TEST_F(Rocks, SheddingChanceIsOneLessTheSquaredIntegrity) {
    const double shotP = (50.0 / 62) * (50.0 / 62);
    // Here p * 32768 is 21311.13, so draw 21311 still keeps the rock whole and 21312 sheds.
    const int shotLimit = static_cast<int>(shotP * 32768);  // u > p exactly when r > this
    struct Case {
        const char* name;
        int hp, hpMax;
        double dv;  // the other body has radius 1, so this is the damage
        int draw;
        bool sheds;
    };
    // The square ignores the sign of hp: at -100 of 100 p is 1 again, and at -160 it is 2.56, so
    // even the highest draw sheds nothing. At hp 0 p is 0, and only a draw of 0 fails to exceed
    // it.
    const Case cases[] = {
        {"fresh shot, draw at the threshold", 50, 62, 0, shotLimit, false},
        {"fresh shot, draw just above", 50, 62, 0, shotLimit + 1, true},
        {"full integrity, highest draw", 100, 100, 0, 32767, false},
        {"hp exactly 0, draw 0", 2, 100, 2, 0, false},
        {"hp exactly 0, draw 1", 2, 100, 2, 1, true},
        {"driven to -hpMax", 100, 100, 200, 32767, false},
        {"driven below -hpMax", 100, 100, 260, 32767, false},
    };
    CObject other(world, nullptr, KIND_SHIP);
    other.radius = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.objects.clear();
        // Both masses are above 16, so the shedding draw is always made; 50 with hpMax 62 imitates
        // a fresh shot.
        std::unique_ptr<Rock> rock = rockOfMass(world, c.hpMax == 62 ? 50 : 100);
        rock->hp = c.hp;
        rock->hpMax = c.hpMax;
        world.random.seed(seedWithDraw(0, c.draw));
        rock->onImpact(world, other, c.dv, 0);
        EXPECT_EQ(world.objects.size(), c.sheds ? 1u : 0u);
        EXPECT_EQ(world.random.draws(), c.sheds ? 7u : 1u) << "u, then the fragment's six";
    }
    EXPECT_NEAR(1 - shotP, 0.35, 0.005);
}

TEST_F(Rocks, FreshShotShedsAFragmentOfUpToAQuarterOfItsMass) {
    Ship ship(world, 1, 0, 0, 0);
    std::unique_ptr<Rock> shot(makeShot(world, ship));
    CObject other(world, nullptr, KIND_SHIP);
    // The highest draw, u = 0.99997, beats the fresh shot's p of 0.65, so the split is certain
    // even with no damage.
    const std::uint32_t seed = seedWithDraw(0, 32767);
    const std::vector<int> r = peekDraws(world, seed, 4);  // u, the fragment's base two, f
    shot->onImpact(world, other, 0, 0);
    ASSERT_EQ(world.objects.size(), 1u);
    const CObject& fragment = *world.objects[0];
    // The range ends at 25, half the shot's mass of 50.
    const double mn = fraction(r[3]) * (25 - 8) + 8;
    EXPECT_NEAR(fragment.mass, mn, 1e-12);
    EXPECT_NEAR(shot->mass, 50 - mn, 1e-12);
    EXPECT_EQ(shot->hp, static_cast<int>(50 - mn));
    // Equal hp and hpMax make p 1, so another contact without damage could not shed.
    EXPECT_EQ(shot->hpMax, shot->hp) << "back at full integrity for its new mass";
    EXPECT_EQ(fragment.owner, 1);
}

TEST_F(Rocks, RockOutOfIntegrityExplodesAtItsNextUpdateWithoutMoving) {
    std::unique_ptr<Rock> rock = rockOfMass(world, 100);
    rock->x = 10;
    rock->y = 20;
    rock->vx = 1;
    rock->vy = 2;
    rock->hp = 0;
    // True tells the world to remove the rock. The integrity check comes before the motion, so the
    // explosion appears where the rock was last seen.
    EXPECT_TRUE(rock->update(world));
    EXPECT_EQ(rock->x, 10);
    EXPECT_EQ(rock->y, 20);
    ASSERT_EQ(world.objects.size(), 1u);
    auto explosion = castObject<Explosion>(world.objects[0]);
    ASSERT_TRUE(explosion);
    EXPECT_EQ(explosion->x, 10);
    EXPECT_EQ(explosion->y, 20);
    // Twice the radius of 7 that a rock of mass 100 has.
    EXPECT_EQ(explosion->radiusMax, 14);

    world.objects.clear();
    rock->hp = 1;
    EXPECT_FALSE(rock->update(world));
    // The velocity is damped by 0.99 before it is added: 10 + 1 * 0.99.
    EXPECT_NEAR(rock->x, 10.99, 1e-12);
    EXPECT_TRUE(world.objects.empty());
}

TEST_F(Rocks, DeadRockInTheWorldLeavesItsExplosionInTheSamePass) {
    // The world takes over ownership, hence the release.
    world.addObject(rockOfMass(world, 100).release());
    world.objects[0]->hp = -5;
    world.stepWorld({});
    ASSERT_EQ(world.objects.size(), 1u);
    auto explosion = castObject<Explosion>(world.objects[0]);
    ASSERT_TRUE(explosion);
    // An explosion added during the pass gets its own update before that pass ends.
    EXPECT_EQ(explosion->hp, 29) << "already updated once";
}

TEST_F(Rocks, CollidesWithShipsAndRocksOnlyWhateverTheOwner) {
    std::unique_ptr<Rock> rock = rockOfMass(world, 50);
    rock->owner = 1;
    struct Case {
        int kind;
        int flags;
    };
    for (const Case c : {Case{KIND_SHIP, 15}, Case{KIND_ROCK, 15}, Case{KIND_CONTROLLER, 0},
                         Case{KIND_EXPLOSION, 0}, Case{KIND_SOUND, 0}, Case{KIND_STARFIELD, 0}}) {
        SCOPED_TRACE(c.kind);
        CObject other(world, c.kind == KIND_ROCK ? rock.get() : nullptr, c.kind);
        // Same owner as the rock, to show that ownership does not prevent a contact.
        other.owner = 1;
        EXPECT_EQ(rock->collisionFlags(other), c.flags);
    }
    world.nextControllerX = 4;
}

TEST_F(Rocks, ShotStartsAsACopyOfItsShipWithAPushAlongTheHeading) {
    Ship ship(world, 1, 50, 60, 0.7);
    ship.vx = 0.5;
    ship.vy = -0.25;
    ship.spin = 0.02;
    world.random.seed(9);
    std::unique_ptr<Rock> shot(makeShot(world, ship));
    EXPECT_EQ(world.random.draws(), 2u);
    EXPECT_EQ(shot->kind, KIND_ROCK);
    EXPECT_EQ(shot->x, 50);
    EXPECT_EQ(shot->y, 60);
    // Still the ship's own velocity: the push waits in fx and fy until the shot's first update.
    EXPECT_NEAR(shot->vx, 0.5, 1e-15);
    EXPECT_NEAR(shot->vy, -0.25, 1e-15);
    EXPECT_EQ(shot->spin, 0.02);
    EXPECT_EQ(shot->heading, 0.7);
    EXPECT_EQ(shot->owner, 1);
    EXPECT_EQ(shot->mass, 50);
    EXPECT_NEAR(shot->radius, 4.95, 0.001);
    EXPECT_EQ(shot->hp, 50);
    EXPECT_EQ(shot->hpMax, 62);
    EXPECT_NEAR(shot->fx, 300 * std::cos(0.7), 1e-12);
    EXPECT_NEAR(shot->fy, 300 * std::sin(0.7), 1e-12);
}

TEST_F(Rocks, ShotFromAShipAtRestLeavesAt594AlongTheHeading) {
    Ship ship(world, 2, 50, 60, 2.5);
    std::unique_ptr<Rock> shot(makeShot(world, ship));
    EXPECT_FALSE(shot->update(world));
    // The push of 300 on mass 50 adds 6, and damping by 0.99 leaves 5.94. The position below moves
    // by that same damped velocity.
    EXPECT_NEAR(std::sqrt(shot->vx * shot->vx + shot->vy * shot->vy), 5.94, 1e-12);
    EXPECT_NEAR(std::atan2(shot->vy, shot->vx), 2.5, 1e-12);
    EXPECT_NEAR(shot->x, 50 + 5.94 * std::cos(2.5), 1e-12);
    EXPECT_NEAR(shot->y, 60 + 5.94 * std::sin(2.5), 1e-12);
    // The push is spent in one update; left in place it would speed the shot up again every frame.
    EXPECT_EQ(shot->fx, 0);
    EXPECT_EQ(shot->fy, 0);
}
