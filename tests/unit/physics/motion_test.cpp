/*
 * Pins down integrateMotion(), the step that turns a body's push, velocity and spin into its next
 * place and heading. The first tests work through single rules by hand: the limit on speeding up,
 * the damping, the direction and the wrapping of the heading. The last one compares the function
 * bit for bit with motionByTheFormula(), a plain spelling of the same arithmetic, over chosen odd
 * values and 20000 generated bodies. A change to the order of operations can pass the first group,
 * which mostly allows small tolerances, and still fail the last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "physics/angle.h"
#include "physics/body.h"
#include "physics/motion.h"

namespace {

/// A plain body at (x, y) moving at (vx, vy) with the push (fx, fy), facing 0, no spin.
Body body(double x, double y, double vx, double vy, double fx, double fy, double mass) {
    Body b;
    b.x = x;
    b.y = y;
    b.vx = vx;
    b.vy = vy;
    b.fx = fx;
    b.fy = fy;
    b.mass = mass;
    return b;
}

double speedOf(const Body& b) { return std::sqrt(b.vx * b.vx + b.vy * b.vy); }

}  // namespace

TEST(Motion, PushFromRestIsAppliedInFullAndCleared) {
    Body b = body(10, 20, 0, 0, 300, 0, 50);
    integrateMotion(b);
    // a = 6, k = 1, then 1 % damping.
    EXPECT_NEAR(b.vx, 5.94, 1e-12);
    EXPECT_EQ(b.vy, 0);
    EXPECT_NEAR(b.x, 10 + 5.94, 1e-12) << "moves by the new velocity in the same step";
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.fx, 0);
    EXPECT_EQ(b.fy, 0);
}

TEST(Motion, PushBelowTheLimitIsScaledBySpeedBeforeIt) {
    Body b = body(0, 0, 2, 0, 600, 0, 100);  // a = 6 along the motion
    integrateMotion(b);
    // k = 1 - 4 / 16 = 0.75
    EXPECT_NEAR(b.vx, (2 + 6 * std::sqrt(0.75)) * 0.99, 1e-12);
    EXPECT_NEAR(b.vx, 7.124, 1e-3);
    EXPECT_EQ(b.vy, 0);
}

TEST(Motion, DirectionIsThatOfTheUnlimitedPush) {
    Body b = body(0, 0, 1, 0, 0, 100, 100);  // a = (0, 1), k = 1 - 1/16
    integrateMotion(b);
    EXPECT_NEAR(speedOf(b), 0.99 * std::sqrt(1 + (1 - 0.0625)), 1e-12);
    EXPECT_NEAR(std::atan2(b.vy, b.vx), std::atan2(1.0, 1.0), 1e-12) << "along (1, 1), not (1, 0.97)";
}

TEST(Motion, PushThatOnlyTurnsIsNotLimited) {
    // |v| = |w| = 2.5: the speed would not rise, so the push is used in full.
    Body b = body(0, 0, 0, 2.5, 150, -50, 100);
    integrateMotion(b);
    EXPECT_NEAR(b.vx, 1.5 * 0.99, 1e-12);
    EXPECT_NEAR(b.vy, 2 * 0.99, 1e-12);
}

// The limit is speed 4, where 1 - v * v / 16 reaches zero. At 4 with a = (0, 3) the speed just
// damps to 3.96 while the direction becomes that of (4, 3), giving about (3.168, 2.376).
TEST(Motion, AtOrAboveTheLimitASidewaysPushOnlyTurns) {
    for (double speed : {4.0, 5.0, 9.0}) {
        SCOPED_TRACE(speed);
        Body b = body(0, 0, speed, 0, 0, 300, 100);  // a = (0, 3)
        integrateMotion(b);
        EXPECT_NEAR(speedOf(b), 0.99 * speed, 1e-12);
        EXPECT_NEAR(std::atan2(b.vy, b.vx), std::atan2(3.0, speed), 1e-12);
        EXPECT_FALSE(std::isnan(b.x));
    }
}

// Braking lowers the speed, so the limit does not apply even far above 4: from 9 with a push of -8
// the body keeps 1 * 0.99.
TEST(Motion, PushAgainstTheMotionIsAppliedInFull) {
    struct Case {
        double v, a;
    };
    for (const Case c : {Case{3, -1}, Case{5, -2}, Case{9, -8}}) {
        SCOPED_TRACE(c.v);
        Body b = body(0, 0, c.v, 0, c.a * 100, 0, 100);
        integrateMotion(b);
        EXPECT_NEAR(b.vx, (c.v + c.a) * 0.99, 1e-12);
    }
}

// The wanted velocity is exactly zero here, so turning the result towards it would divide zero by
// zero. Rest has to come out as exact zeros, with the place unchanged.
TEST(Motion, PushCancellingTheVelocityLeavesRest) {
    Body b = body(7, 8, 1, -2, -100, 200, 100);
    b.spin = 0;
    integrateMotion(b);
    EXPECT_EQ(b.vx, 0);
    EXPECT_EQ(b.vy, 0);
    EXPECT_EQ(b.x, 7);
    EXPECT_EQ(b.y, 8);
}

TEST(Motion, WithoutPushVelocityAndSpinDampByOnePercent) {
    Body b = body(1, 1, 3, 4, 0, 0, 100);
    b.spin = 0.5;
    b.heading = 1;
    integrateMotion(b);
    EXPECT_NEAR(b.vx, 2.97, 1e-12);
    EXPECT_NEAR(b.vy, 3.96, 1e-12);
    EXPECT_NEAR(b.x, 3.97, 1e-12);
    EXPECT_NEAR(b.y, 4.96, 1e-12);
    EXPECT_NEAR(b.spin, 0.495, 1e-15);
    EXPECT_NEAR(b.heading, 1.495, 1e-15) << "turned by the damped spin";

    // A body without velocity must still turn, so standing still is no reason to skip the whole
    // step.
    Body rest = body(5, 6, 0, 0, 0, 0, 100);
    rest.spin = 0.2;
    integrateMotion(rest);
    EXPECT_EQ(rest.x, 5);
    EXPECT_EQ(rest.y, 6);
    EXPECT_NEAR(rest.heading, 0.198, 1e-15);
}

TEST(Motion, HeadingStaysInOneTurnWhateverTheSpin) {
    Body b = body(0, 0, 0, 0, 0, 0, 100);
    // The spin damps to -0.0198 first, so the heading would be -0.0098 and is wrapped up by one
    // turn. The second half crosses the other end: 0.099 is added to a heading 0.001 short of a
    // full turn.
    b.heading = 0.01;
    b.spin = -0.02;
    integrateMotion(b);
    EXPECT_NEAR(b.spin, -0.0198, 1e-15);
    EXPECT_NEAR(b.heading, TWO_PI - 0.0098, 1e-15);

    b.heading = TWO_PI - 0.001;
    b.spin = 0.1;
    integrateMotion(b);
    EXPECT_NEAR(b.heading, 0.099 - 0.001, 1e-12);
}

namespace {

/// The motion step one operation at a time, in the order the game's numbers follow:
/// what integrateMotion() must give to the bit, however it goes about it.
Body motionByTheFormula(Body b) {
    // The division is done even for a zero push, because 0 / 0 with a mass of zero gives NaN,
    // which then spreads into the velocity. A shortcut for bodies without a push has to reproduce
    // that.
    double ax = b.fx / b.mass;
    double ay = b.fy / b.mass;
    const double wx = b.vx + ax;
    const double wy = b.vy + ay;
    const double speed = std::sqrt(b.vx * b.vx + b.vy * b.vy);
    const double wanted = std::sqrt(wx * wx + wy * wy);
    // Only a push that would raise the speed is limited. At speed 2, k = 1 - 4 / 16 = 0.75, and
    // the push is scaled by its root, about 0.866.
    if (speed < wanted) {
        double k = 1 - (speed * speed) * 0.0625;
        // Above speed 4 k is negative, at speed 5 it is -0.5625, and its root would be NaN. TINY
        // leaves next to nothing of the push instead.
        if (!(k > 0)) k = TINY;
        ax = ax * std::sqrt(k);
        ay = ay * std::sqrt(k);
    }
    b.vx = (b.vx + ax) * 0.99;
    b.vy = (b.vy + ay) * 0.99;
    const double now = std::sqrt(b.vx * b.vx + b.vy * b.vy);
    // Keeps the length of the limited, damped velocity but gives it the direction of the unlimited
    // one. For v = (1, 0) and a = (0, 1) the length is about 1.378, so both parts become about
    // 0.974. With a length of zero the division is skipped.
    if (now > 0) {
        b.vx = (wx * now) / wanted;
        b.vy = (wy * now) / wanted;
    }
    b.fx = b.fy = 0;
    // The place uses the new velocity and the heading the damped spin, so both must be updated
    // before these sums.
    b.x += b.vx;
    b.y += b.vy;
    b.spin = b.spin * 0.99;
    b.heading = wrapAngle(b.heading + b.spin);
    return b;
}

// Unlike ==, this tells 0.0 from -0.0 and accepts two NaNs when their bits agree.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(Motion, EveryBodyMovesExactlyAsTheFormulaSays) {
    // Zeros of both signs, pushes that are zero in one part only, masses that are zero,
    // negative, infinite or not a number, and speeds around the limit.
    const double inf = INFINITY, nan = NAN;
    // Two rows aim at the squares inside the speed: 1e300 squared overflows to infinity, and
    // 1e-310 squared underflows to zero, so a body that does move counts as having no speed.
    const double specials[][5] = {
        // vx, vy, fx, fy, mass
        {0, 0, 0, 0, 100},      {-0.0, 0, 0, 0, 100},    {0, -0.0, -0.0, 0, 100},  {-0.0, -0.0, 0, -0.0, 100},
        {1, 2, 0, 0, 100},      {1, 2, -0.0, -0.0, 50},  {3, -1, 0, 5, 200},       {3, -1, 5, 0, 200},
        {0, 0, 0, 0, 0},        {1, 1, 0, 0, 0},         {1, 1, 0, 0, -5},         {1, 1, 0, 0, inf},
        {1, 1, 0, 0, nan},      {1, 1, 10, 0, 0},        {1, 1, 10, 0, inf},       {4, 0, 0, 300, 50},
        {3.9, 0.1, 30, 0, 10},  {-2, 2, -400, -400, 1},  {inf, 0, 0, 0, 100},      {nan, 1, 0, 0, 100},
        {1e300, 1e300, 0, 0, 1}, {1e-310, 0, 0, 0, 100}, {0, 0, 1e-310, 0, 100},   {2, 2, -200, -200, 100},
    };
    std::vector<Body> bodies;
    for (const auto& s : specials) bodies.push_back(body(5, 7, s[0], s[1], s[2], s[3], s[4]));
    // The fixed seed makes the run repeatable. The order in which the arguments below draw their
    // numbers is up to the compiler, but that does no harm, since both calculations start from the
    // same finished body.
    std::mt19937_64 gen(71);
    std::uniform_real_distribution<double> v(-6, 6), f(-500, 500), m(0.5, 2000), turn(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        // Every third body gets no push, so that case is covered with ordinary velocities as well.
        const bool pushed = i % 3 != 0;
        Body b = body(v(gen) * 100, v(gen) * 100, v(gen), v(gen), pushed ? f(gen) : 0, pushed ? f(gen) : 0, m(gen));
        b.spin = turn(gen);
        // Gives 0 to 6, within one turn, so the heading starts in its normal range.
        b.heading = (turn(gen) + 1) * 3;
        bodies.push_back(b);
    }
    for (const Body& before : bodies) {
        Body got = before;
        integrateMotion(got);
        const Body want = motionByTheFormula(before);
        const double g[] = {got.x, got.y, got.vx, got.vy, got.fx, got.fy, got.spin, got.heading};
        const double w[] = {want.x, want.y, want.vx, want.vy, want.fx, want.fy, want.spin, want.heading};
        for (int k = 0; k < 8; ++k) {
            ASSERT_TRUE(sameBits(g[k], w[k])) << "field " << k << " of v = (" << before.vx << ", " << before.vy
                                              << "), f = (" << before.fx << ", " << before.fy << "), mass "
                                              << before.mass << ": " << g[k] << " against " << w[k];
        }
    }
}
