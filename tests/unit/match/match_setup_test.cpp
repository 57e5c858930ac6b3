/*
 * Checks the state that setUpMatch() leaves in a new Match: the order and values of the opening
 * objects, the links between ships, controllers and camera, and the random draws used up on the
 * way. The positions in world.objects matter, since the tests fetch ships, controllers and the
 * rock by index. A last test feeds single keys to the two controllers of such a match to show that
 * neither player answers to the other's keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "entities/kinput.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/starfield.h"
#include "headless_library.h"
#include "match/match_setup.h"
#include "world/random.h"
#include "world/world.h"

#include "test_support.h"

namespace {

class MatchSetupTest : public ::testing::Test {
protected:
    void SetUp() override { useHeadlessLibrary(); }

    // A fresh match: an empty world, the controller row at its start, seed 7942.
    Match match;
    // Bound to the member above, so match has to stay declared before it.
    World& world = match.world;
};

TEST_F(MatchSetupTest, OpensWithSixObjectsInTheirOrder) {
    setUpMatch(match);
    struct Expected {
        int kind, owner;
        double x, y;
    };
    // The table covers the first five objects, whose places are fixed. The sixth, the rock, gets
    // its place from random draws, so its fixed values are checked separately below and its drawn
    // ones in a later test.
    const Expected expected[] = {
        {KIND_STARFIELD, 0, 40, 40}, {KIND_SHIP, 1, 213, 240}, {KIND_CONTROLLER, 1, 4, 12},
        {KIND_SHIP, 2, 426, 245},    {KIND_CONTROLLER, 2, 16, 12},
    };
    ASSERT_EQ(world.objects.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        const CObject& o = *world.objects[i];
        EXPECT_EQ(o.kind, expected[i].kind) << "position " << i + 1;
        EXPECT_EQ(o.owner, expected[i].owner) << "position " << i + 1;
        EXPECT_EQ(o.x, expected[i].x) << "position " << i + 1;
        EXPECT_EQ(o.y, expected[i].y) << "position " << i + 1;
    }
    EXPECT_TRUE(castObject<Starfield>(world.objects[0]));

    const std::shared_ptr<Ship> ship1 = castObject<Ship>(world.objects[1]);
    const std::shared_ptr<Ship> ship2 = castObject<Ship>(world.objects[3]);
    ASSERT_TRUE(ship1);
    ASSERT_TRUE(ship2);
    EXPECT_EQ(ship1->heading, 0);
    // Half a turn: player 2 starts on the right facing left, towards player 1, who faces 0.
    EXPECT_EQ(ship2->heading, 3.141592653589793);
    for (const Ship* ship : {ship1.get(), ship2.get()}) {
        EXPECT_EQ(ship->vx, 0);
        EXPECT_EQ(ship->vy, 0);
        EXPECT_EQ(ship->spin, 0);
    }
    // The match holds weak handles, so lock() must give the very objects in the world's list, not
    // equal copies.
    EXPECT_EQ(match.ship1.lock(), ship1);
    EXPECT_EQ(match.ship2.lock(), ship2);

    // Each controller follows its ship and holds the keys of the key table.
    const std::shared_ptr<kinput> pilot1 = castObject<kinput>(world.objects[2]);
    const std::shared_ptr<kinput> pilot2 = castObject<kinput>(world.objects[4]);
    ASSERT_TRUE(pilot1);
    ASSERT_TRUE(pilot2);
    EXPECT_EQ(pilot1->links.at(0).lock(), ship1);
    EXPECT_EQ(pilot2->links.at(0).lock(), ship2);
    auto keys = [](const kinput& pilot) {
        return std::vector<GameKey>{pilot.keyThrust, pilot.keyReverse, pilot.keyLeft, pilot.keyRight, pilot.keyFire};
    };
    EXPECT_EQ(keys(*pilot1), (std::vector<GameKey>{GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H}));
    EXPECT_EQ(keys(*pilot2),
              (std::vector<GameKey>{GameKey::UP, GameKey::DOWN, GameKey::LEFT, GameKey::RIGHT, GameKey::SPACE}));

    const std::shared_ptr<Rock> rock = castObject<Rock>(world.objects[5]);
    ASSERT_TRUE(rock);
    EXPECT_EQ(rock->kind, KIND_ROCK);
    EXPECT_EQ(rock->owner, 0);
    EXPECT_EQ(rock->mass, 1600);
    EXPECT_EQ(rock->radius, 28);
    EXPECT_EQ(rock->hp, 1600);
    EXPECT_EQ(rock->hpMax, 1600);

    // The camera frames the two ships, into a picture 480 pixels high.
    EXPECT_EQ(match.camera.outScale, 480);
    EXPECT_EQ(match.camera.ship1.lock(), ship1);
    EXPECT_EQ(match.camera.ship2.lock(), ship2);
    // Midway between the ships: (213 + 426) / 2 = 319.5.
    EXPECT_EQ(match.camera.cx, 319.5);
    EXPECT_EQ(match.camera.viewW, 73);
}

TEST_F(MatchSetupTest, WorldHoldsTheOnlyStrongHandles) {
    setUpMatch(match);
    // Emptying the list must destroy the ships. A strong handle kept in the match, the camera or a
    // controller that outlives the list would leave these weak ones unexpired.
    world.objects.clear();
    EXPECT_TRUE(match.ship1.expired());
    EXPECT_TRUE(match.ship2.expired());
    EXPECT_TRUE(match.camera.ship1.expired());
}

// Replays the generator beside the set-up from the same seed. An added, dropped or reordered draw
// during the opening shifts the rock's numbers and fails here, even if the objects still look
// plausible.
TEST_F(MatchSetupTest, TheRockTakesTheEleventhToFourteenthDrawsOfTheRun) {
    GameRandom run;
    run.seed(7942);
    for (int i = 0; i < 10; ++i) run.next();  // five objects, two draws each
    const int r1 = run.next(), r2 = run.next(), r3 = run.next(), r4 = run.next();
    // A draw is scaled by 1/32768 to a part of a full turn: 8192 would give 0.25 * 2 * pi, a
    // quarter turn.
    const double course = ((r1 * (1.0 / 32768.0)) * 2) * 3.141592653589793;
    const double heading = ((r2 * (1.0 / 32768.0)) * 2) * 3.141592653589793;

    setUpMatch(match);
    EXPECT_EQ(world.random.draws(), 14u);
    const CObject& rock = *world.objects[5];
    // Whole-number division, with y drawn before x. A draw of 32767 would give y = 474 or x = 630,
    // inside a 640 by 480 picture.
    EXPECT_EQ(rock.y, r3 / 69);
    EXPECT_EQ(rock.x, r4 / 52);
    EXPECT_DOUBLE_EQ(rock.vx, 0.1 * std::cos(course));
    EXPECT_DOUBLE_EQ(rock.vy, 0.1 * std::sin(course));
    EXPECT_DOUBLE_EQ(rock.heading, heading);
}

TEST_F(MatchSetupTest, TwoSetUpsFromTheSameSeedOpenIdentically) {
    // Flattens ten values of each object into one list, so a difference in the number, order or
    // state of the objects makes the lists unequal. The comparison is exact, with no tolerance.
    auto snapshot = [](const World& opened) {
        std::vector<double> values;
        for (const ObjectRef& o : opened.objects) {
            for (double v : {double(o->kind), o->x, o->y, o->vx, o->vy, o->heading, o->radius, o->mass,
                             double(o->hp), double(o->owner)}) {
                values.push_back(v);
            }
        }
        return values;
    };
    Match& first = match;
    setUpMatch(first);
    Match second;
    setUpMatch(second);
    EXPECT_EQ(snapshot(second.world), snapshot(first.world));
    EXPECT_EQ(second.camera.cy, first.camera.cy);
    EXPECT_EQ(second.camera.viewH, first.camera.viewH);
}

TEST(KinputInAMatch, EachPlayerReactsOnlyToItsOwnFiveKeys) {
    useHeadlessLibrary();
    Match match;
    setUpMatch(match);
    World& world = match.world;
    const std::shared_ptr<Ship> ships[2] = {match.ship1.lock(), match.ship2.lock()};
    // Plain pointers are enough here: the world keeps owning both controllers, because the resizes
    // below cut off only what was added after the opening.
    CObject* controllers[2] = {world.objects[2].get(), world.objects[4].get()};
    const std::size_t opening = world.objects.size();

    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        const GameKey key = static_cast<GameKey>(k);
        world.setInput(held({key}));
        for (int p = 0; p < 2; ++p) {
            Ship& ship = *ships[p];
            // Clears what an earlier key left behind and refills energy and cooldown, so that a
            // reaction can come only from the key now held.
            ship.vx = ship.vy = ship.spin = 0;
            ship.energy = 1000;
            ship.cooldown = 0;
            ship.thrusting = false;
            // Drops a shot fired in the previous try; otherwise the size check below would count
            // it as a reaction to this key.
            world.objects.resize(opening);
            controllers[p]->update(world);
            // The controller is updated alone, without a world step, so a reaction shows as the
            // thrust flag, a spin or a newly added object. Key 7, for example, must stir ship 2
            // and leave ship 1 as it was.
            const bool reacted = ship.thrusting || ship.spin != 0 || world.objects.size() != opening;
            // W S A D H are player 1's, the next five player 2's, the last two nobody's.
            const bool own = p == 0 ? k < 5 : (k >= 5 && k < 10);
            EXPECT_EQ(reacted, own) << "player " << p + 1 << " key " << k;
        }
    }
    world.objects.resize(opening);
}

}  // namespace
