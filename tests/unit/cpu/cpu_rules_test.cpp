// The computer's rules of thumb: energy, range keeping, and what contacts cost.

#include <gtest/gtest.h>

#include <cmath>

#include "cpu/contacts.h"
#include "cpu/rules.h"
#include "cpu/ship_model.h"

namespace {

using namespace cpu;

ShipView shipAt(Vec pos, Vec vel, double heading, int hp = 100) {
    ShipView s;
    s.pos = pos;
    s.vel = vel;
    s.heading = heading;
    s.radius = SHIP_RADIUS;
    s.mass = SHIP_MASS;
    s.hp = s.hpMax = hp;
    s.energy = 1000;
    return s;
}

BodyView rockAt(Vec pos, Vec vel, double mass) {
    BodyView r;
    r.pos = pos;
    r.vel = vel;
    r.mass = mass;
    r.radius = 7 * std::sqrt(mass / 100);
    r.hp = r.hpMax = static_cast<int>(mass);
    return r;
}

TEST(CpuRules, AShotIsPaidForOnlyWhenItLeavesTheReserve) {
    struct Case {
        int energy, thrustKeys, reserve;
        bool allowed;
    };
    const Case cases[] = {
        {500, 0, 400, true},   // leaves 400: no cooldown follows
        {495, 0, 400, false},
        {505, 1, 400, true},   // the thrust key takes 5 first
        {504, 1, 400, false},
        {510, 2, 400, true},
        {120, 0, 0, true},     // no reserve: fires down to nothing
    };
    for (const Case& c : cases) {
        ShipView s = shipAt({0, 0}, {0, 0}, 0);
        s.energy = c.energy;
        EXPECT_EQ(energyAllowsShot(s, c.thrustKeys, c.reserve), c.allowed) << c.energy << " " << c.thrustKeys;
    }
}

TEST(CpuRules, KeepRangeClosesInBacksOffAndHoldsStill) {
    struct Case {
        double distance, heading, speedTowards;
        Thrust thrust;
    };
    const Case cases[] = {
        {300, 0, 0, Thrust::Forward},   // far, facing it: close in
        {300, 0, 2.6, Thrust::None},    // far, but closing fast enough already
        {300, PI / 2, 0, Thrust::None}, // far, facing elsewhere: turn first
        {50, 0, 0, Thrust::Reverse},    // close, facing it: back off
        {50, PI, 0, Thrust::Forward},   // close, facing away: fly off
        {140, 0, 2, Thrust::Reverse},   // in range, closing too fast
        {140, 0, 0.5, Thrust::None},
    };
    for (const Case& c : cases) {
        const ShipView s = shipAt({100, 240}, {c.speedTowards, 0}, c.heading);
        EXPECT_EQ(keepRange(s, {c.distance, 0}, {0, 0}, 90, 180, 2.5, 1.2), c.thrust)
            << c.distance << " " << c.heading << " " << c.speedTowards;
    }
}

TEST(CpuContacts, FlyingIntoTheBigRockCostsDearAndTheSoftestTouchStillAPoint) {
    Perception seen;
    seen.rocks = {rockAt({150, 240}, {0, 0}, 1600)};
    // Closing at 2 (a little less once damped) on a rock 16 times as heavy.
    const ShipView fast = shipAt({100, 240}, {2, 0}, PI / 2);
    const double most = std::ceil(contactDamage(SHIP_MASS, 1600, 28, 2));
    const double cost = contactCost(fast, Thrust::None, seen, 25);
    EXPECT_LE(cost, most);
    EXPECT_GE(cost, most - 3);
    // Integrity is truncated after every blow, so a fragment drifting in costs one.
    seen.rocks = {rockAt({115, 240}, {-0.3, 0}, 8)};
    EXPECT_EQ(contactCost(shipAt({100, 240}, {0, 0}, 0), Thrust::None, seen, 15), 1);
    // Nothing comes near: nothing to pay.
    seen.rocks = {rockAt({400, 100}, {0.1, 0}, 1600)};
    EXPECT_EQ(contactCost(fast, Thrust::None, seen, 25), 0);
}

TEST(CpuContacts, ARamCountsOnlyForTheShipThatWouldBeLeftWeaker) {
    Perception seen;
    seen.hasFoe = true;
    // Head on at 2 each way: both lose the same.
    seen.foe = shipAt({160, 240}, {-1, 0}, PI, 90);
    EXPECT_GT(contactCost(shipAt({100, 240}, {1, 0}, 0, 30), Thrust::None, seen, 40), 0);
    seen.foe.hp = 30;
    EXPECT_EQ(contactCost(shipAt({100, 240}, {1, 0}, 0, 90), Thrust::None, seen, 40), 0);
}

TEST(CpuContacts, AvoidingBrakesBeforeTheRock) {
    Perception seen;
    seen.rocks = {rockAt({158, 240}, {0, 0}, 1600)};
    // Drifting at 1 towards the rock 20 units off, facing away from it: thrust brakes,
    // reverse would push it in harder.
    const ShipView s = shipAt({100, 240}, {1, 0}, PI);
    const double coasting = contactCost(s, Thrust::None, seen, 40);
    ASSERT_GT(coasting, 0);
    EXPECT_LT(contactCost(s, Thrust::Forward, seen, 40), coasting);
    EXPECT_GT(contactCost(s, Thrust::Reverse, seen, 40), coasting);
    EXPECT_EQ(avoidContacts(s, Thrust::None, seen, 40, 2), Thrust::Forward);
    // A margin above what it saves leaves the chosen thrust alone.
    EXPECT_EQ(avoidContacts(s, Thrust::None, seen, 40, 100), Thrust::None);
}

}  // namespace
