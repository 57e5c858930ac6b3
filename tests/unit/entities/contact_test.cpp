#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "physics/contact.h"
#include "world/contact_rules.h"
#include "world/object.h"
#include "world/random.h"
#include "world/world.h"

namespace {

struct Impact {
    const CObject* other;
    double dvx, dvy;
};
std::vector<const CObject*> impactOrder;

// A circle with chosen contact flags that records what its onImpact is given and then
// takes the base damage.
class Disc : public CObject {
public:
    Disc(World& world, double x_, double y_, double vx_, double vy_, double radius_, double mass_, int flags_ = 15)
        : CObject(world, nullptr, KIND_SHIP), flags(flags_) {
        x = x_;
        y = y_;
        vx = vx_;
        vy = vy_;
        radius = radius_;
        mass = mass_;
        spin = 0;
        hp = hpMax = 100;
    }
    int flags;
    std::vector<Impact> impacts;

    int collisionFlags(const CObject&) const override { return flags; }
    void onImpact(World& world, CObject& other, double dvx, double dvy) override {
        impacts.push_back({&other, dvx, dvy});
        impactOrder.push_back(this);
        CObject::onImpact(world, other, dvx, dvy);
    }
};

// A rock too light to shed, so a contact with it draws no random number.
Rock* smallRock(World& world, double x, double y, double vx, double vy) {
    Rock* rock = splitRock(world, nullptr);
    rock->x = x;
    rock->y = y;
    rock->vx = vx;
    rock->vy = vy;
    rock->mass = 16;
    rock->radius = 7 * std::sqrt(0.16);
    rock->hp = rock->hpMax = 16;
    return rock;
}

class Contacts : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        impactOrder.clear();
        world.random.seed(7942);
    }
};

}  // namespace

TEST_F(Contacts, TimeToContactCases) {
    struct Case {
        const char* name;
        double x2, y2, vx2, vy2;  // second body; the first rests at the origin, both radius 5
        double t;
    };
    const Case cases[] = {
        {"overlap, approaching", 9, 0, -1, 0, 666},
        {"overlap, at rest", 0, 0, 0, 0, 666},
        {"equal velocities apart", 20, 0, 0, 0, 999},
        {"passing wide", 20, 11, -3, 0, 999},
        {"exact touch approaching", 10, 0, -1, 0, 0},
        {"exact touch moving apart", 10, 0, 1, 0, -20},
        {"touch in one frame", 12, 0, -2, 0, 1},
        {"oblique touch, approaching", 6, 8, -1.2, -1.6, 0},
        {"touch in a quarter", 0, 11, 0, -4, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disc first(world, 0, 0, 0, 0, 5, 100);
        Disc second(world, c.x2, c.y2, c.vx2, c.vy2, 5, 100);
        EXPECT_NEAR(timeToContact(first, second), c.t, 1e-12);
        EXPECT_NEAR(timeToContact(second, first), c.t, 1e-12) << "symmetric";
    }
}

TEST_F(Contacts, OverlappingBodiesAreLeftAlone) {
    Disc first(world, 0, 0, 1, 0, 5, 100);
    Disc second(world, 9, 0, -1, 0, 5, 100);
    resolveContact(world, first, second);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(second.x, 9);
    EXPECT_EQ(first.vx, 1);
    EXPECT_EQ(second.vx, -1);
    EXPECT_TRUE(first.impacts.empty());
    EXPECT_TRUE(second.impacts.empty());
    EXPECT_TRUE(world.objects.empty());
}

TEST_F(Contacts, OnlyTouchesWithinTheFrameAreResolved) {
    struct Case {
        const char* name;
        double x2, vx2;
        bool resolved;
    };
    const Case cases[] = {
        {"t = 0, approaching", 10, -1, true},
        {"t negative, moving apart", 10, 1, false},
        {"t = 1", 12, -2, true},
        {"t just above 1", 12.000001, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disc first(world, 0, 0, 0, 0, 5, 100);
        Disc second(world, c.x2, 0, c.vx2, 0, 5, 100);
        resolveContact(world, first, second);
        EXPECT_EQ(!second.impacts.empty(), c.resolved);
        EXPECT_EQ(second.vx != c.vx2, c.resolved);
    }
}

TEST_F(Contacts, EqualMassesHeadOnExchangeVelocitiesAtTheMomentOfTouch) {
    Disc first(world, 0, 0, 1, 0, 5, 100);
    Disc second(world, 10.5, 0, -1, 0, 5, 100);  // touch after 0.25 frames
    resolveContact(world, first, second);
    EXPECT_NEAR(first.x, 0.25, 1e-12);
    EXPECT_NEAR(second.x, 10.25, 1e-12);
    EXPECT_NEAR(first.vx, -1, 1e-12);
    EXPECT_NEAR(second.vx, 1, 1e-12);
    EXPECT_NEAR(first.vy, 0, 1e-12);
    EXPECT_NEAR(second.vy, 0, 1e-12);
}

TEST_F(Contacts, HeavyRockTakesTwoSeventeenths) {
    // In the rock's frame the light body's velocity along the line of centres becomes
    // -15/17 of itself and the rock takes 2/17 of it; across the line nothing changes.
    Disc rock(world, 0, 0, 0.5, 0.25, 28, 1600);
    Disc light(world, -40, 0, 0.5 - 3, 0.25 + 0.7, 10, 100);
    bounceElastic(rock, light, Vec2{1, 0});
    EXPECT_NEAR(light.vx - 0.5, -3 * (-15.0 / 17), 1e-12);
    EXPECT_NEAR(light.vy - 0.25, 0.7, 1e-12);
    EXPECT_NEAR(rock.vx - 0.5, -3 * (2.0 / 17), 1e-12);
    EXPECT_NEAR(rock.vy - 0.25, 0, 1e-12);
}

TEST_F(Contacts, BounceConservesMomentumAndEnergy) {
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> mass(1, 2000), vel(-6, 6), angle(0, TWO_PI);
    for (int i = 0; i < 2000; ++i) {
        Disc a(world, 0, 0, vel(gen), vel(gen), 5, mass(gen));
        Disc b(world, 0, 0, vel(gen), vel(gen), 5, mass(gen));
        const double th = angle(gen);
        const Vec2 n{std::cos(th), std::sin(th)};
        const double px = a.mass * a.vx + b.mass * b.vx;
        const double py = a.mass * a.vy + b.mass * b.vy;
        const double scale = a.mass * (std::fabs(a.vx) + std::fabs(a.vy)) +
                             b.mass * (std::fabs(b.vx) + std::fabs(b.vy));
        const double e = a.mass * (a.vx * a.vx + a.vy * a.vy) + b.mass * (b.vx * b.vx + b.vy * b.vy);
        bounceElastic(a, b, n);
        ASSERT_NEAR(a.mass * a.vx + b.mass * b.vx, px, 1e-12 * scale) << "case " << i;
        ASSERT_NEAR(a.mass * a.vy + b.mass * b.vy, py, 1e-12 * scale) << "case " << i;
        const double e2 = a.mass * (a.vx * a.vx + a.vy * a.vy) + b.mass * (b.vx * b.vx + b.vy * b.vy);
        ASSERT_NEAR(e2, e, 1e-11 * e) << "case " << i;
    }
}

TEST(ContactDamage, LossIsRootOfOtherRadiusTimesOwnChangeTruncated) {
    World world;
    struct Case {
        const char* name;
        int hp;
        double otherRadius, dvx, dvy;
        int after;
    };
    const Case cases[] = {
        {"shot, |dv| = 1", 100, 7 * std::sqrt(0.5), 1, 0, 97},
        {"shot, |dv| = 1 oblique", 100, 7 * std::sqrt(0.5), 0.6, -0.8, 97},
        {"big rock, |dv| = 1", 100, 28, 0, 1, 94},
        {"2.5 truncates to 97", 100, 6.25, 1, 0, 97},
        {"1 - 1.5 is 0", 1, 2.25, 1, 0, 0},
        {"-3 - 0.5 is -3", -3, 0.25, 1, 0, -3},
        {"no change costs nothing", 100, 28, 0, 0, 100},
        // Out of play: a negative radius makes the blow not a number, a huge change one
        // beyond int's range. The conversion stays defined.
        {"a blow that is not a number leaves 0", 100, -1, 1, 0, 0},
        {"a blow beyond int's range stops at its end", 100, 1, 1e300, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObject body(world, nullptr, KIND_SHIP);
        CObject other(world, nullptr, KIND_ROCK);
        body.hp = c.hp;
        body.hpMax = 100;
        other.radius = c.otherRadius;
        body.applyDamage(other, c.dvx, c.dvy);
        EXPECT_EQ(body.hp, c.after);
        EXPECT_EQ(body.hpMax, 100);
    }
}

TEST_F(Contacts, ImpactSpinUsesTheOtherBodysVelocityBeforeTheContact) {
    // Touching now (distance 10 = 5 + 5) and approaching, so t = 0 and n = (-0.6, -0.8).
    Disc first(world, 0, 0, 0.2, 0.1, 5, 100);
    Disc second(world, 6, 8, -1, -0.5, 5, 50);
    resolveContact(world, first, second);
    // second: spin -= (u1 x n) / m2 with u1 = (0.2, 0.1); first: with u2 = (-1, -0.5).
    EXPECT_NEAR(second.spin, -(0.2 * -0.8 - 0.1 * -0.6) / 50, 1e-15);
    EXPECT_NEAR(first.spin, -((-1) * -0.8 - (-0.5) * -0.6) / 100, 1e-15);
}

TEST_F(Contacts, EachSideIsNotifiedOfItsOwnChangeSecondFirst) {
    Disc first(world, 0, 0, 1, 0, 5, 100);
    Disc second(world, 12, 0, -1, 0, 5, 300);
    resolveContact(world, first, second);
    ASSERT_EQ(impactOrder.size(), 2u);
    EXPECT_EQ(impactOrder[0], &second);
    EXPECT_EQ(impactOrder[1], &first);
    ASSERT_EQ(first.impacts.size(), 1u);
    ASSERT_EQ(second.impacts.size(), 1u);
    EXPECT_EQ(first.impacts[0].other, &second);
    EXPECT_EQ(second.impacts[0].other, &first);
    EXPECT_NEAR(first.impacts[0].dvx, first.vx - 1, 1e-15);
    EXPECT_NEAR(second.impacts[0].dvx, second.vx + 1, 1e-15);
    EXPECT_NEAR(first.impacts[0].dvy, 0, 1e-15);
    // Momentum of the pair, 100 - 300, is the same after the contact.
    EXPECT_NEAR(100 * first.vx + 300 * second.vx, -200, 1e-12);
}

TEST_F(Contacts, SideWithoutBounceKeepsItsVelocityAndIsNotNotified) {
    Disc first(world, 0, 0, 1, 0, 5, 100, CONTACT_BOUNCE | CONTACT_NOTIFY);
    Disc second(world, 12, 0, -1, 0, 5, 100, 0);
    resolveContact(world, first, second);
    EXPECT_NEAR(second.x, 11, 1e-12) << "still moved to the moment of touch";
    EXPECT_EQ(second.vx, -1);
    EXPECT_EQ(second.vy, 0);
    EXPECT_EQ(second.spin, 0);
    EXPECT_TRUE(second.impacts.empty());
    EXPECT_EQ(second.hp, 100);
    EXPECT_NEAR(first.vx, -1, 1e-12);
    EXPECT_EQ(first.impacts.size(), 1u);

    // Bounce without notify: velocity changes, no reaction, no damage.
    Disc bouncer(world, 0, 0, 1, 0, 5, 100, CONTACT_BOUNCE);
    Disc target(world, 12, 0, -1, 0, 5, 100, CONTACT_BOUNCE);
    resolveContact(world, bouncer, target);
    EXPECT_NEAR(bouncer.vx, -1, 1e-12);
    EXPECT_TRUE(bouncer.impacts.empty());
    EXPECT_EQ(bouncer.hp, 100);
}

TEST_F(Contacts, BodiesWithoutFlagsAreNeverTouched) {
    Disc first(world, 0, 0, 1, 0, 5, 100, 0);
    Disc second(world, 12, 0, -1, 0, 5, 100, 0);
    resolveContact(world, first, second);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(second.x, 12);
    EXPECT_EQ(first.vx, 1);
    EXPECT_EQ(second.vx, -1);
    EXPECT_TRUE(first.impacts.empty());
    EXPECT_TRUE(second.impacts.empty());
    EXPECT_TRUE(world.objects.empty());
}

TEST_F(Contacts, ShipAndRockRaiseOneImpactSoundAtTheMidpoint) {
    Ship ship(world, 1, 100, 50, 0);
    ship.vx = 1;
    Rock* rock = smallRock(world, 114, 50, -1, 0);  // reach 10 + 2.8 = 12.8, touch after 0.6 frames
    ObjectRef rockRef(rock);
    resolveContact(world, *rock, ship);
    EXPECT_NEAR(ship.x, 100.6, 1e-12);
    EXPECT_NEAR(rock->x, 113.4, 1e-12);
    ASSERT_EQ(world.objects.size(), 1u);
    auto sound = castObject<Sound>(world.objects[0]);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->cue, CUE_IMPACT);
    EXPECT_NEAR(sound->x, (100.6 + 113.4) / 2, 1e-12);
    EXPECT_NEAR(sound->y, 50, 1e-12);
    EXPECT_LT(ship.hp, 100);
    EXPECT_LT(rock->hp, 16);
}

TEST_F(Contacts, SoundLandsBetweenTheCentresAsTheyAreAfterAShedding) {
    Ship ship(world, 1, 100, 50, 0);
    ship.vx = 1;
    Rock* rock = splitRock(world, nullptr);  // mass 1600, radius 28
    ObjectRef rockRef(rock);
    rock->x = 139;  // reach 38, touch after half a frame
    rock->y = 50;
    rock->vx = -1;
    rock->vy = 0;
    rock->hp = 1;  // the contact leaves it at or below 0, so every draw but 0 sheds
    std::uint32_t seed = 1;
    for (;; ++seed) {
        world.random.seed(seed);
        if (world.gameRand() != 0) break;
    }
    world.random.seed(seed);
    resolveContact(world, *rock, ship);
    ASSERT_EQ(world.objects.size(), 2u);
    EXPECT_EQ(world.objects[0]->kind, KIND_ROCK) << "the fragment comes before the sound";
    auto sound = castObject<Sound>(world.objects[1]);
    ASSERT_TRUE(sound);
    EXPECT_NE(rock->x, 138.5) << "the shedding moved the rock away from the point of touch";
    EXPECT_NEAR(sound->x, (ship.x + rock->x) / 2, 1e-12);
    EXPECT_NEAR(sound->y, (ship.y + rock->y) / 2, 1e-12);
}

TEST_F(Contacts, RockAgainstRockMakesNoSound) {
    Rock* a = smallRock(world, 0, 0, 1, 0);
    Rock* b = smallRock(world, 7, 0, -1, 0);  // reach 5.6, touch after 0.7 frames
    ObjectRef ra(a), rb(b);
    resolveContact(world, *b, *a);
    EXPECT_NEAR(a->vx, -1, 1e-12) << "bounced";
    EXPECT_LT(a->hp, 16) << "damaged";
    EXPECT_LT(b->hp, 16);
    EXPECT_TRUE(world.objects.empty());
}

TEST_F(Contacts, ImpactSoundOfTheContactPassWaitsForTheNextFrame) {
    Ship* ship = new Ship(world, 1, 100, 50, 0);
    ship->vx = 1;
    world.addObject(ship);
    // After both move in the update pass they are 0.52 apart and close at 1.98.
    world.addObject(smallRock(world, 100 + 12.8 + 2.5, 50, -1, 0));
    world.stepWorld({});
    ASSERT_EQ(world.objects.size(), 3u);
    auto sound = castObject<Sound>(world.objects[2]);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->played);
    world.stepWorld({});
    EXPECT_TRUE(sound->played);
    world.stepWorld({});
    for (const ObjectRef& o : world.objects) EXPECT_NE(o, sound);
}

namespace {

Body body(double x, double y, double vx, double vy, double radius) {
    Body b;
    b.x = x;
    b.y = y;
    b.vx = vx;
    b.vy = vy;
    b.radius = radius;
    b.mass = 100;
    return b;
}

bool touchesThisFrame(const Body& first, const Body& second) {
    const double t = timeToContact(first, second);
    return t >= 0 && t <= 1;
}

}  // namespace

// The quick look may say "apart" only where timeToContact() finds no touch in the
// frame; where it says "not apart" the exact test decides.
TEST(QuickLook, ApartOnlyWhereNoTouchLiesInTheFrame) {
    const double NaN = std::nan("");
    struct Case {
        const char* name;
        Body first, second;
        bool apart;
        bool touches;
    };
    const Case cases[] = {
        {"touching, at rest", body(0, 0, 0, 0, 5), body(10, 0, 0, 0, 5), false, true},
        {"apart by a hair, at rest", body(0, 0, 0, 0, 5), body(10 + 1e-9, 0, 0, 0, 5), false, false},
        // 1.125 * 10 + 1 = 12.25: the margin along x
        {"at the margin", body(0, 0, 0, 0, 5), body(12.25, 0, 0, 0, 5), false, false},
        {"just past the margin", body(0, 0, 0, 0, 5), body(12.25 + 1e-9, 0, 0, 0, 5), true, false},
        {"far along y, level along x", body(0, 0, 0, 0, 5), body(0, 40, 0, 0, 5), true, false},
        {"closing, touching at two thirds", body(0, 0, 0, 0, 5), body(20, 0, -15, 0, 5), false, true},
        {"moving apart after touching", body(0, 0, 0, 0, 5), body(11, 0, 30, 0, 5), false, false},
        {"closing too slowly", body(0, 0, 0, 0, 5), body(40, 0, -3, 0, 5), true, false},
        // A reach of -30 + 5: 25 units by its size. Taken with its sign the pair would
        // look 46.9 units apart along x, and be skipped.
        {"negative radius, closing", body(0, 0, 0, 0, -30), body(30, 0, -10, 0, 5), false, true},
        // 10^9 apart, closing at 10^9 a frame, passing 13 units off: the paths miss, but
        // timeToContact() rounds it to a touch at t = 1, and the quick look must not
        // skip what it would resolve.
        {"huge, passing a hair wide", body(0, 0, 0, 0, 5), body(1e9, 13, -1e9, 0, 5), false, true},
        {"tiny radii, two units apart", body(0, 0, 0, 0, 1e-300), body(2, 0, 0, 0, 1e-300), true, false},
        {"tiny radii, touching", body(0, 0, 0, 0, 5e-301), body(1e-300, 0, 0, 0, 5e-301), false, true},
        {"a coordinate that is not a number", body(0, 0, 0, 0, 5), body(NaN, 40, 0, 0, 5), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(apartThisFrame(c.first, c.second), c.apart);
        EXPECT_EQ(apartThisFrame(c.second, c.first), c.apart) << "symmetric";
        EXPECT_EQ(touchesThisFrame(c.first, c.second), c.touches);
    }
}

// Pairs built to pass a little wider than their reach, closing within the frame, at
// magnitudes from 10^6 to 10^12: rounding makes many of the larger ones touch at the
// end of the frame, and the quick look must skip none of those.
TEST(QuickLook, NeverSkipsATouchAtAnyMagnitude) {
    std::mt19937_64 gen(16);
    std::uniform_real_distribution<double> u(0, 1);
    int touching = 0;
    for (double D : {1e6, 1e8, 1e9, 1e12}) {
        for (int i = 0; i < 5000; ++i) {
            const double reach = 1 + 30 * u(gen);
            Body first = body(D * (u(gen) - 0.5), D * (u(gen) - 0.5), 0, 0, reach / 2);
            const double dx = D * (0.5 + u(gen));
            const double miss = reach * (1.125 + 0.2 * u(gen)) + 1 + u(gen);
            const Body second = body(first.x + dx, first.y + miss, -dx * (0.5 + u(gen)), 0, reach / 2);
            if (!touchesThisFrame(second, first)) continue;
            ++touching;
            ASSERT_FALSE(apartThisFrame(second, first)) << "magnitude " << D << ", pair " << i;
        }
    }
    EXPECT_GT(touching, 1000) << "the sweep must reach the pairs it is about";
}

// Two bodies of no reach meet at one point: the line of centres has no direction. They
// meet head-on along their relative motion instead, keeping momentum and energy.
TEST(SamePoint, BodiesMeetingAtOnePointBounceHeadOn) {
    struct Case {
        const char* name;
        double m1, m2;
        Vec2 u1, u2;
    };
    const Case cases[] = {
        {"equal masses, head-on", 100, 100, {2, 0}, {-2, 0}},
        {"unequal masses, oblique", 100, 50, {3, 1}, {-1, 2}},
        {"one at rest", 1600, 50, {0, 0}, {0.5, -4}},
        {"both at rest", 100, 100, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body first = body(100, 100, c.u1.x, c.u1.y, 0);
        Body second = body(100, 100, c.u2.x, c.u2.y, 0);
        first.mass = c.m1;
        second.mass = c.m2;
        ASSERT_TRUE(touchesThisFrame(first, second)) << "no reach, one point: a touch at t = 0";
        touchAndBounce(first, second, timeToContact(first, second), true, true);
        for (double v : {first.vx, first.vy, second.vx, second.vy, first.spin, second.spin}) {
            ASSERT_TRUE(std::isfinite(v));
        }
        EXPECT_NEAR(c.m1 * first.vx + c.m2 * second.vx, c.m1 * c.u1.x + c.m2 * c.u2.x, 1e-9);
        EXPECT_NEAR(c.m1 * first.vy + c.m2 * second.vy, c.m1 * c.u1.y + c.m2 * c.u2.y, 1e-9);
        const double before = c.m1 * (c.u1.x * c.u1.x + c.u1.y * c.u1.y) + c.m2 * (c.u2.x * c.u2.x + c.u2.y * c.u2.y);
        const double after = c.m1 * (first.vx * first.vx + first.vy * first.vy) +
                             c.m2 * (second.vx * second.vx + second.vy * second.vy);
        EXPECT_NEAR(after, before, 1e-9 * (1 + before));
        // Head-on: the whole relative velocity turns round.
        EXPECT_NEAR(first.vx - second.vx, -(c.u1.x - c.u2.x), 1e-12);
        EXPECT_NEAR(first.vy - second.vy, -(c.u1.y - c.u2.y), 1e-12);
    }
}

TEST(ContactInFrame, AnswersExactlyAsTheContactTimeDoes) {
    const double inf = INFINITY, nan = NAN;
    // The second body of each pair; the first rests at the origin with radius 5. Touching
    // now and in exactly one frame, overlaps, misses, moving apart, and numbers that are
    // not finite.
    std::vector<Body> seconds = {
        body(10, 0, -1, 0, 5),  body(12, 0, -2, 0, 5),   body(12, 0, -1.999, 0, 5), body(10, 0, 1, 0, 5),
        body(9, 0, -1, 0, 5),   body(20, 11, -3, 0, 5),  body(0, 11, 0, -4, 5),     body(10, 0, 0, 0, 5),
        body(-0.0, 10, 0, -0.0, 5), body(inf, 0, -1, 0, 5), body(nan, 0, 0, 0, 5),  body(12, 0, -inf, 0, 5),
        body(12, 0, nan, 0, 5), body(12, 0, -2, 0, nan), body(12, 0, -2, 0, -5),    body(1e200, 0, -1e200, 0, 5),
        body(10, 0, -1e-300, 0, 5), body(7, 7, -1, -1, 0), body(0, 0, 0, 0, 0),     body(12, 0, -2, 0, inf),
    };
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> at(-30, 30), speed(-8, 8), size(0, 12);
    for (int i = 0; i < 100000; ++i) seconds.push_back(body(at(gen), at(gen), speed(gen), speed(gen), size(gen)));
    int inFrame = 0;
    for (const Body& second : seconds) {
        const Body first = body(0, 0, 0, 0, 5);
        for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
            const double t = timeToContact(a, b);
            ASSERT_EQ(contactInFrame(a, b), t >= 0 && t <= 1)
                << "second at (" << second.x << ", " << second.y << ") moving (" << second.vx << ", " << second.vy
                << "), radius " << second.radius << ": t = " << t;
            inFrame += t >= 0 && t <= 1;
        }
    }
    EXPECT_GT(inFrame, 1000) << "the random pairs must reach both answers";
}
