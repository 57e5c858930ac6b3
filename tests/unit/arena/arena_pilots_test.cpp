// The arena's new player and its measures of a pilot: how its keys move, and what its
// own fire costs it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/arena/key_habits.h"
#include "tools/arena/newbie_pilot.h"
#include "tools/arena/own_fire.h"

namespace {

TEST(ArenaKeyHabits, CountsEachKeysChangesAndItsPressesShorterThanThreeFrames) {
    // thrust held 1 frame, then 5; left held 2 frames; fire held to the end (4 frames).
    const PlayerKeys T{true, false, false, false, false}, L{false, false, true, false, false};
    const PlayerKeys TF{true, false, false, false, true};
    const PlayerKeys none;
    KeyHabits h;
    for (const PlayerKeys& k : {T, none, L, L, none, TF, TF, TF, TF, T}) h.add(k);
    h.finish();
    EXPECT_EQ(h.frames, 10);
    // thrust: on, off, on, (off at the end); left: on, off; fire: on, off.
    EXPECT_EQ(h.changes, 3 + 2 + 2);
    EXPECT_EQ(h.presses, 2 + 1 + 1);
    EXPECT_EQ(h.shortPresses, 2);  // thrust's first frame and left's two
}

cpu::Perception field(cpu::Vec me, double heading, cpu::Vec them) {
    cpu::Perception p;
    p.hasSelf = p.hasFoe = true;
    p.self.pos = me;
    p.self.heading = heading;
    p.foe.pos = them;
    return p;
}

TEST(ArenaNewbie, TurnsTowardsTheOtherShipAcrossTheScreenNeverAcrossTheEdge) {
    const NewbieHabits h;
    struct Case {
        cpu::Vec them;
        bool left;
    };
    // From (600, 240) facing up the screen (+pi/2): the ship at x = 60 is 60 units away
    // across the right edge, but the new player looks across the screen, to the left.
    const Case cases[] = {{{60, 240}, true}, {{600, 440}, false}, {{600, 40}, true}};
    for (const Case& c : cases) {
        const PlayerKeys k = newbieKeys(field({600, 240}, M_PI / 2, c.them), h, 0, false);
        if (c.them.y == 440) {
            EXPECT_FALSE(k.left || k.right) << "already facing it";
            continue;
        }
        EXPECT_EQ(k.left, c.left) << c.them.x << "," << c.them.y;
        EXPECT_EQ(k.right, !c.left) << c.them.x << "," << c.them.y;
    }
}

TEST(ArenaNewbie, FiresWhenRoughlyOnTargetAndNearClosesWhenFarAndBacksOffWhenClose) {
    const NewbieHabits h;
    struct Case {
        double distance, off;  // world units, radians off its heading
        bool burst;
        bool fire, thrust, reverse;
    };
    const Case cases[] = {
        {200, 0.15, false, true, false, false},   // within 0.2 rad and 330 units
        {200, 0.25, false, false, false, false},  // too far off
        {340, 0.0, true, false, true, false},     // too far to fire; a burst closes in
        {340, 0.0, false, false, false, false},   // between bursts it coasts
        {60, 0.0, false, true, false, true},      // close: fires and backs off
    };
    for (const Case& c : cases) {
        const cpu::Vec me{100, 240};
        const cpu::Vec them{me.x + c.distance * std::cos(c.off), me.y + c.distance * std::sin(c.off)};
        const PlayerKeys k = newbieKeys(field(me, 0, them), h, 0, c.burst);
        EXPECT_EQ(k.fire, c.fire) << c.distance << " " << c.off;
        EXPECT_EQ(k.thrust, c.thrust) << c.distance << " " << c.off;
        EXPECT_EQ(k.reverse, c.reverse) << c.distance << " " << c.off;
    }
    // Its aim error moves where it turns to: 0.1 rad to the right of a ship dead ahead.
    const PlayerKeys k = newbieKeys(field({100, 240}, 0, {300, 240}), h, -0.1, false);
    EXPECT_TRUE(k.right);
}

TEST(ArenaOwnFire, ALossIsSharedByTheWeightOfEachTouchingBodysBlow) {
    // Two like bodies, one of them the ship's own shot: half the loss is its own fire's.
    EXPECT_DOUBLE_EQ(ownFireShare(10, 100, {{50, 5, true}, {50, 5, false}}), 5);
    EXPECT_DOUBLE_EQ(ownFireShare(10, 100, {{50, 5, true}}), 10);
    EXPECT_DOUBLE_EQ(ownFireShare(10, 100, {}), 0);
    // The big rock's blow far outweighs a shot's.
    EXPECT_LT(ownFireShare(10, 100, {{50, 4.95, true}, {1600, 28, false}}), 2.5);
}

}  // namespace
