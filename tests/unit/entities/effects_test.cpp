/*
 * Checks the two short-lived effects. An explosion takes place, motion and owner from a dying body
 * and uses hp as a countdown that drives its radius; a sound stays put and lasts two updates. The
 * tests mostly call update() directly and read a true return as the request to be removed, and one
 * repeats the count through stepWorld(), where the world drops the object itself. The last test
 * sets both effects on course to touch a ship and a rock and expects resolveContact() to change
 * nothing. The fixture seeds the generator because constructing objects draws from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "entities/explosion.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "physics/contact.h"
#include "world/contact_rules.h"
#include "world/object.h"
#include "world/random.h"
#include "world/world.h"

namespace {

class Effects : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        world.random.seed(7942);
    }
};

}  // namespace

TEST_F(Effects, ExplosionStartsFromTheDyingBody) {
    Ship ship(world, 2, 30, 40, 1.25);
    ship.vx = 1;
    ship.vy = 0.5;
    ship.spin = 0.03;
    ship.hp = -4;
    // Seeding again after the ship is built keeps the ship's draws out of the count checked below.
    world.random.seed(1);
    Explosion e(world, ship);
    EXPECT_EQ(world.random.draws(), 2u);
    EXPECT_EQ(e.kind, KIND_EXPLOSION);
    // Twice the ship's radius of 10. It is a threshold for growth, not a cap: the radius may end
    // above it.
    EXPECT_EQ(e.radiusMax, 20);
    EXPECT_EQ(e.radius, 1);
    EXPECT_EQ(e.hp, 30);
    EXPECT_EQ(e.hpMax, 30);
    EXPECT_EQ(e.x, 30);
    EXPECT_EQ(e.y, 40);
    EXPECT_NEAR(e.vx, 1, 1e-15);
    EXPECT_NEAR(e.vy, 0.5, 1e-15);
    EXPECT_EQ(e.spin, 0.03);
    EXPECT_EQ(e.heading, 1.25);
    EXPECT_EQ(e.mass, 100);
    EXPECT_EQ(e.owner, 2);
    EXPECT_EQ(e.collisionFlags(ship), 0);
}

TEST_F(Effects, ShipExplosionGrowsHoldsThenHalves) {
    Ship ship(world, 1, 0, 0, 0);
    Explosion e(world, ship);
    // After updates 1 ... 8 (hp 29 ... 22) it grows by half each time while below 20.
    const double growth[] = {1.5, 2.25, 3.375, 5.0625, 7.59375, 11.390625, 17.0859375, 25.62890625};
    for (int u = 1; u <= 30; ++u) {
        SCOPED_TRACE(u);
        ASSERT_FALSE(e.update(world));
        EXPECT_EQ(e.hp, 30 - u);
        double expected;
        if (u <= 8) {
            // The eighth step starts from 17.09, still below 20, so it runs past the limit to
            // 25.63.
            expected = growth[u - 1];
        } else if (u <= 14) {
            expected = 25.62890625;  // held down to hp 16
        } else {
            // Update 15 gives 12.81 and update 30 about 0.0004, so the explosion has all but
            // vanished before it is removed.
            expected = 25.62890625 / std::pow(2.0, u - 14);  // halved from hp 15 on
        }
        EXPECT_DOUBLE_EQ(e.radius, expected);
    }
    EXPECT_NEAR(25.62890625 / 2, 12.81, 0.01);
}

TEST_F(Effects, ExplosionOfTheSmallestFragmentStopsAfterFourSteps) {
    CObject fragment(world, nullptr, KIND_SHIP);
    fragment.radius = 7 * std::sqrt(0.08);  // about 1.98, so growth stops at about 3.96
    Explosion e(world, fragment);
    // 3.375 is below 3.96, so one more step is taken to 5.0625, and the radius then holds.
    const double expected[] = {1.5, 2.25, 3.375, 5.0625, 5.0625, 5.0625};
    for (double r : expected) {
        e.update(world);
        EXPECT_EQ(e.radius, r);
    }
}

TEST_F(Effects, ExplosionDriftsAndIsRemovedAtItsThirtyFirstUpdateUnmoved) {
    CObject body(world, nullptr, KIND_SHIP);
    body.x = 0;
    body.vx = 1;
    body.radius = 10;
    Explosion e(world, body);
    e.update(world);
    // 0.99 and not 1: the velocity loses a hundredth before it is added to the position.
    EXPECT_NEAR(e.x, 0.99, 1e-15) << "it moves like any body";
    // hp reaches 0 at update 30 and the explosion still stays; only below 0 does it ask to go.
    for (int u = 2; u <= 30; ++u) ASSERT_FALSE(e.update(world));
    const double x = e.x;
    EXPECT_TRUE(e.update(world));
    EXPECT_EQ(e.hp, -1);
    EXPECT_EQ(e.x, x);

    world.addObject(new Explosion(world, body));
    for (int frame = 1; frame <= 30; ++frame) {
        world.stepWorld({});
        ASSERT_EQ(world.objects.size(), 1u) << "frame " << frame;
    }
    world.stepWorld({});
    EXPECT_TRUE(world.objects.empty());
}

TEST_F(Effects, SoundIsADefaultObjectAtItsPlace) {
    world.random.seed(1);
    Sound s(world, CUE_SHOT, 12.5, -7);
    // Two draws are used even though the sound ends up at rest, so each sound shifts the later
    // random numbers of its world.
    EXPECT_EQ(world.random.draws(), 2u);
    EXPECT_EQ(s.kind, KIND_SOUND);
    EXPECT_EQ(s.cue, CUE_SHOT);
    EXPECT_FALSE(s.played);
    EXPECT_EQ(s.x, 12.5);
    EXPECT_EQ(s.y, -7);
    EXPECT_EQ(s.vx, 0);
    EXPECT_EQ(s.vy, 0);
    EXPECT_EQ(s.radius, 3);
    EXPECT_EQ(s.mass, 100);
    EXPECT_EQ(s.hp, 97);
    EXPECT_EQ(s.hpMax, 97);
    EXPECT_EQ(s.owner, 0);
    EXPECT_EQ(s.spin, 0);
    EXPECT_EQ(s.heading, 0);
}

TEST_F(Effects, SoundLivesTwoUpdatesWithoutMoving) {
    Sound s(world, CUE_IMPACT, 5, 6);
    s.vx = 3;  // even if something gave it motion, it does not move
    EXPECT_FALSE(s.update(world));
    EXPECT_TRUE(s.played);
    EXPECT_TRUE(s.update(world));
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(s.y, 6);
}

TEST_F(Effects, ExplosionsAndSoundsNeverTakePartInContacts) {
    // Each pair is set to touch within the frame, and tried in both roles.
    struct Placed {
        double x, y, vx, vy, radius, mass;
        int hp;
        double spin;
    };
    auto snapshot = [](const CObject& o) {
        return Placed{o.x, o.y, o.vx, o.vy, o.radius, o.mass, o.hp, o.spin};
    };
    // Exact comparison, because even a move to the moment of touch would count as taking part.
    auto same = [](const Placed& a, const Placed& b) {
        return a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy && a.hp == b.hp &&
               a.spin == b.spin;
    };
    Ship ship(world, 1, 0, 0, 0);
    ship.vx = 1;
    std::unique_ptr<Rock> rock(splitRock(world, nullptr));
    rock->x = 0;
    rock->y = 0;
    rock->vx = 1;
    rock->vy = 0;
    CObject template_(world, nullptr, KIND_SHIP);
    template_.radius = 10;
    template_.x = 25;
    template_.y = 0;
    template_.vx = -2;
    Explosion explosion(world, template_);  // radius 1 at x = 25, closing
    explosion.radius = 10;
    Sound sound(world, CUE_IMPACT, 25, 0);
    sound.radius = 10;
    sound.vx = -2;

    for (CObject* body : {static_cast<CObject*>(&ship), static_cast<CObject*>(rock.get())}) {
        for (CObject* effect : {static_cast<CObject*>(&explosion), static_cast<CObject*>(&sound)}) {
            SCOPED_TRACE(testing::Message() << "body kind " << body->kind << ", effect kind "
                                            << effect->kind);
            effect->x = body->radius + 10 + 1;  // 1 unit gap, closing at 3 per frame
            const Placed b0 = snapshot(*body), e0 = snapshot(*effect);
            // Guards the setup, since a pair that misses would stay unchanged anyway. For the ship
            // the reach is 20 and the distance 21, so the touch comes at t = 1/3.
            ASSERT_GE(timeToContact(*body, *effect), 0);
            ASSERT_LE(timeToContact(*body, *effect), 1);
            resolveContact(world, *body, *effect);
            resolveContact(world, *effect, *body);
            EXPECT_TRUE(same(snapshot(*body), b0));
            EXPECT_TRUE(same(snapshot(*effect), e0));
            EXPECT_TRUE(world.objects.empty());
        }
    }
}
