// The computer's hands: keys held in runs, at the pace of a person's fingers, whatever
// the computer would like to hold from one frame to the next.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpu/cpu_player.h"
#include "cpu/cpu_random.h"
#include "cpu/hands.h"
#include "entities/ship.h"
#include "world/random.h"
#include "world/world.h"

namespace {

using cpu::FireKey;
using cpu::HandPace;
using cpu::KeyPair;

/// Runs of equal values in a sequence: value and length, in order.
struct KeyRun {
    int value;
    int length;
};
std::vector<KeyRun> runsOf(const std::vector<int>& held) {
    std::vector<KeyRun> runs;
    for (int v : held) {
        if (!runs.empty() && runs.back().value == v) {
            ++runs.back().length;
        } else {
            runs.push_back({v, 1});
        }
    }
    return runs;
}

const HandPace PACES[] = {{3, 4, 3, 4}, {5, 18, 3, 16}, {1, 1, 1, 1}};

TEST(CpuHands, APairHoldsEachPressAndEachRestAtLeastItsFramesAndNeverBothKeys) {
    for (const HandPace& pace : PACES) {
        cpu::CpuRandom random(9);
        KeyPair pair;
        std::vector<int> wanted, held;
        for (int f = 0; f < 3000; ++f) {
            // Whatever the computer likes, changing its mind at random, often every frame.
            const int w = random.chance(0.3) ? (random.chance(0.5) ? 1 : -1) : 0;
            wanted.push_back(w);
            held.push_back(pair.move(w, pace));
        }
        const std::vector<KeyRun> runs = runsOf(held);
        ASSERT_GT(runs.size(), 20u) << pace.minPress;
        int start = 0;
        for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
            const KeyRun& r = runs[i];
            if (r.value != 0) {
                EXPECT_GE(r.length, pace.minPress) << "press at " << start;
                // A press begins only on a frame that wants it, and is let go before the other key.
                EXPECT_EQ(wanted[start], r.value) << start;
                EXPECT_EQ(runs[i + 1].value, 0) << "switched straight to the other key at " << start + r.length;
            } else if (i > 0) {
                EXPECT_GE(r.length, pace.minRest) << "rest at " << start;
            }
            start += r.length;
        }
    }
    // Wanted for good, a key stays down for good.
    KeyPair steady;
    for (int f = 0; f < 100; ++f) EXPECT_EQ(steady.move(-1, PACES[1]), -1) << f;
}

TEST(CpuHands, FireIsPressedForItsRunOfFramesAndRestsBeforeTheNext) {
    for (const HandPace& pace : PACES) {
        FireKey fire;
        std::vector<int> held;
        for (int f = 0; f < 500; ++f) {
            held.push_back(fire.move(true, pace) ? 1 : 0);  // fire wanted in every frame
        }
        const std::vector<KeyRun> runs = runsOf(held);
        for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
            EXPECT_EQ(runs[i].length, runs[i].value ? pace.firePress : pace.fireRest) << i;
        }
        // Not wanted, it is never pressed.
        FireKey idle;
        for (int f = 0; f < 50; ++f) EXPECT_FALSE(idle.move(false, pace));
    }
}

TEST(CpuHands, EveryLevelHoldsItsKeysInRunsThroughABusyFight) {
    // The other ship circles and weaves about the computer's: aim, range and shots change
    // all the time, as in a match.
    World world;
    world.random.seed(7942);
    auto* me = new Ship(world, 1, 320, 240, 0);
    auto* foe = new Ship(world, 2, 450, 240, 0);
    world.addObject(me);
    world.addObject(foe);
    constexpr int FRAMES = 2100;
    for (cpu::CpuLevel level : {cpu::CpuLevel::Easy, cpu::CpuLevel::Normal, cpu::CpuLevel::Hard}) {
        cpu::CpuPlayer player(1, level, 4);
        std::vector<int> keys[5];
        for (int f = 0; f < FRAMES; ++f) {
            const double angle = f * 0.013;
            const double distance = 130 + 90 * std::sin(f * 0.031);
            foe->x = me->x + distance * std::cos(angle);
            foe->y = me->y + distance * std::sin(angle);
            foe->vx = -distance * 0.013 * std::sin(angle);
            foe->vy = distance * 0.013 * std::cos(angle);
            me->heading += 0.02 * std::sin(f * 0.05);  // and the ship is knocked about
            const PlayerKeys k = player.decide(world);
            EXPECT_FALSE(k.left && k.right);
            EXPECT_FALSE(k.thrust && k.reverse);
            const bool down[5] = {k.thrust, k.reverse, k.left, k.right, k.fire};
            for (int i = 0; i < 5; ++i) keys[i].push_back(down[i]);
        }
        int changes = 0, presses = 0;
        for (const std::vector<int>& key : keys) {
            const std::vector<KeyRun> runs = runsOf(key);
            changes += static_cast<int>(runs.size()) - 1;
            for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
                if (!runs[i].value) continue;
                ++presses;
                EXPECT_GE(runs[i].length, 3) << cpu::levelName(level);
            }
        }
        EXPECT_GT(presses, 10) << cpu::levelName(level) << ": it hardly played";
        // At most 12 changes of its keys a second, at 70 frames a second.
        EXPECT_LE(changes * 70.0 / FRAMES, 12.0) << cpu::levelName(level);
    }
}

}  // namespace
