// The computer player as a whole: what it sees of a world, the keys it chooses, and
// what it leaves alone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpu/aim.h"
#include "cpu/cpu_player.h"
#include "cpu/perception.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "world/random.h"
#include "world/world.h"

namespace {

using cpu::CpuLevel;
using cpu::CpuPlayer;

const CpuLevel LEVELS[] = {CpuLevel::Easy, CpuLevel::Normal, CpuLevel::Hard};

/// A field of our own: player 1's ship, player 2's ship and whatever a test adds.
class CpuPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.random.seed(7942);
        me = add(new Ship(world, 1, 100, 240, 0));
        foe = add(new Ship(world, 2, 300, 240, PI));
    }

    template <class T>
    T* add(T* object) {
        world.addObject(object);
        return object;
    }

    /// The frame (from 1) in which the computer first holds the keys ok asks for, or 0.
    template <class Ok>
    static int firstFrame(CpuPlayer& cpu, const World& world, int frames, Ok ok) {
        for (int f = 1; f <= frames; ++f) {
            if (ok(cpu.decide(world))) return f;
        }
        return 0;
    }

    /// Puts player 2's ship at distance and angle (radians) from player 1's, at rest.
    void placeFoe(double distance, double angle) {
        foe->x = me->x + distance * std::cos(angle);
        foe->y = me->y + distance * std::sin(angle);
    }

    World world;
    Ship* me = nullptr;
    Ship* foe = nullptr;
};

bool fires(const PlayerKeys& k) { return k.fire; }

TEST_F(CpuPlayerTest, SeesItsOwnShipTheOtherAndEveryRock) {
    add(splitRock(world, nullptr));
    add(makeShot(world, *foe));
    add(new Sound(world, CUE_SHOT, 10, 10));
    cpu::Perception p;
    cpu::perceive(world, 2, p);
    ASSERT_TRUE(p.hasSelf && p.hasFoe);
    EXPECT_EQ(p.self.owner, 2);
    EXPECT_EQ(p.self.pos.x, 300);
    EXPECT_EQ(p.self.energy, 1000);
    EXPECT_EQ(p.foe.owner, 1);
    ASSERT_EQ(p.rocks.size(), 2u);
    EXPECT_EQ(p.rocks[0].mass, 1600);
    EXPECT_EQ(p.rocks[1].mass, 50);
    world.objects.erase(world.objects.begin());  // player 1's ship has gone
    cpu::perceive(world, 2, p);
    EXPECT_FALSE(p.hasFoe);
}

TEST_F(CpuPlayerTest, NeverChangesTheWorldNorDrawsTheGamesRandomNumbers) {
    add(splitRock(world, nullptr));
    add(makeShot(world, *foe));
    add(makeShot(world, *me))->vx = 3;
    // Every field of every object, in world order.
    auto fieldsOf = [&] {
        std::vector<double> all;
        for (const ObjectRef& o : world.objects) {
            all.insert(all.end(), {o->x, o->y, o->vx, o->vy, o->fx, o->fy, o->mass, o->heading, o->radius, o->spin,
                                   double(o->hp), double(o->hpMax), double(o->owner), double(o->kind)});
            if (const auto* ship = dynamic_cast<const Ship*>(o.get())) {
                all.insert(all.end(), {double(ship->energy), double(ship->cooldown), double(ship->thrusting)});
            }
        }
        return all;
    };
    const std::vector<double> before = fieldsOf();
    const std::uint64_t draws = world.random.draws();
    for (CpuLevel level : LEVELS) {
        CpuPlayer one(1, level, 3), two(2, level, 3);
        for (int f = 0; f < 300; ++f) {
            one.decide(world);
            two.decide(world);
        }
    }
    EXPECT_EQ(world.random.draws(), draws);
    EXPECT_EQ(fieldsOf(), before);
}

TEST_F(CpuPlayerTest, AimsAcrossTheEdgeWhenThatIsShorter) {
    me->x = 600;
    me->heading = 0.5;
    struct Case {
        double foeX;
        bool right;  // the short way from 0.5 to 0 is right, to pi left
    };
    const Case cases[] = {{60, true}, {400, false}};
    for (const Case& c : cases) {
        foe->x = c.foeX;
        for (CpuLevel level : LEVELS) {
            CpuPlayer cpu(1, level);
            const PlayerKeys keys = cpu.decide(world);
            EXPECT_EQ(keys.right, c.right) << cpu::levelName(level) << " at " << c.foeX;
            EXPECT_EQ(keys.left, !c.right) << cpu::levelName(level) << " at " << c.foeX;
        }
    }
}

TEST_F(CpuPlayerTest, DoesNotFireWhenAShotCannotReach) {
    // Half the field away on both axes, and facing it: 400 units whichever way.
    me->x = 100;
    me->y = 100;
    foe->x = 420;
    foe->y = 340;
    me->heading = std::atan2(240.0, 320.0);
    for (CpuLevel level : LEVELS) {
        CpuPlayer cpu(1, level);
        EXPECT_EQ(firstFrame(cpu, world, 200, fires), 0) << cpu::levelName(level);
    }
    // Facing it at 60 units, every level fires.
    placeFoe(60, me->heading);
    for (CpuLevel level : LEVELS) {
        CpuPlayer cpu(1, level);
        EXPECT_GT(firstFrame(cpu, world, 200, fires), 0) << cpu::levelName(level);
    }
}

TEST_F(CpuPlayerTest, LeadsAMovingTarget) {
    foe->x = 250;
    foe->vy = 1.5;  // climbing across the line of sight
    for (CpuLevel level : {CpuLevel::Normal, CpuLevel::Hard}) {
        CpuPlayer cpu(1, level);
        const PlayerKeys keys = cpu.decide(world);
        EXPECT_TRUE(keys.left) << cpu::levelName(level);  // ahead of the target: larger angles
        EXPECT_FALSE(keys.fire) << cpu::levelName(level);
    }
    // Turned onto the lead, hard fires at once.
    cpu::ShotSetup s;
    s.from = {me->x, me->y};
    s.target = {foe->x, foe->y};
    s.targetVel = {foe->vx, foe->vy};
    me->heading = cpu::planShot(s).heading;
    CpuPlayer hard(1, CpuLevel::Hard);
    EXPECT_TRUE(hard.decide(world).fire);
}

TEST_F(CpuPlayerTest, SavesEnergySoThatNoShotIsFollowedByACooldown) {
    placeFoe(100, 0);
    for (CpuLevel level : {CpuLevel::Normal, CpuLevel::Hard}) {
        // 450 and this frame's 10 leave 360 after a shot: a cooldown of 2 would follow.
        me->energy = 450;
        CpuPlayer saving(1, level);
        EXPECT_EQ(firstFrame(saving, world, 100, fires), 0) << cpu::levelName(level);
        // Fire is held for three frames, and every one of them may fire: 800 pays for all.
        me->energy = 800;
        CpuPlayer spending(1, level);
        EXPECT_EQ(firstFrame(spending, world, 1, fires), 1) << cpu::levelName(level);
    }
    // Hard spends below its reserve on a shot that finishes the other ship.
    me->energy = 450;
    foe->hp = 2;
    CpuPlayer hard(1, CpuLevel::Hard);
    EXPECT_EQ(firstFrame(hard, world, 1, fires), 1);
    // Easy does not count its energy at all.
    foe->hp = 100;
    CpuPlayer easy(1, CpuLevel::Easy);
    EXPECT_GT(firstFrame(easy, world, 100, fires), 0);
}

TEST_F(CpuPlayerTest, EasyReactsLate) {
    // Two computers with one seed watch the same field, but for one of them the other ship
    // jumps from up on the left to down on the right. The frame their keys first part is
    // when that one has seen the jump: no earlier than its level lets it.
    auto reaction = [&](CpuLevel level) {
        CpuPlayer seesJump(1, level, 5), seesNone(1, level, 5);
        for (int f = 1; f <= 200; ++f) {
            placeFoe(150, 1.0);
            const PlayerKeys still = seesNone.decide(world);
            if (f > 30) placeFoe(150, -1.0);
            if (seesJump.decide(world) != still) return f - 30;
        }
        return 0;
    };
    const int hard = reaction(CpuLevel::Hard);
    const int normal = reaction(CpuLevel::Normal);
    const int easy = reaction(CpuLevel::Easy);
    EXPECT_EQ(hard, 1);
    EXPECT_GE(normal, 5);
    EXPECT_GE(easy, 15);  // a fifth of a second and more
    EXPECT_LT(hard, easy);
}

TEST_F(CpuPlayerTest, SameSeedSameKeysAndOtherSeedsPlayOtherwise) {
    // The other ship circles the computer's, so there is always something to do.
    auto play = [&](CpuLevel level, std::uint64_t seed) {
        CpuPlayer cpu(1, level, seed);
        std::vector<PlayerKeys> keys;
        for (int f = 0; f < 400; ++f) {
            placeFoe(120, f * 0.02);
            keys.push_back(cpu.decide(world));
        }
        return keys;
    };
    for (CpuLevel level : LEVELS) {
        EXPECT_TRUE(play(level, 7) == play(level, 7)) << cpu::levelName(level);
        EXPECT_FALSE(play(level, 7) == play(level, 8)) << cpu::levelName(level);
    }
}

}  // namespace
