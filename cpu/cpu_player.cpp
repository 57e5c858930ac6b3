#include "cpu/cpu_player.h"

#include <cmath>

#include "cpu/aim.h"
#include "cpu/contacts.h"
#include "cpu/rules.h"
#include "cpu/ship_model.h"

namespace cpu {

namespace {

/// Rocks at least this heavy stop a shot; lighter ones it pushes through.
constexpr double BLOCKING_MASS = 300;
/// Integrity another way of thrusting must save before it replaces the chosen one.
constexpr double AVOID_MARGIN = 2;
/// Turn errors above this are turned out before the ship thrusts, radians: thrust
/// damps the spin.
constexpr double TURN_BEFORE_THRUST = 0.6;

}  // namespace

CpuPlayer::CpuPlayer(int player, CpuLevel level, std::uint64_t seed)
    : player_(player), level_(level), tuning_(tuningOf(level)), random_(seed, player) {
    history_.resize(static_cast<std::size_t>(tuning_.reactionFrames) + 1);
    for (Perception& p : history_) p.rocks.reserve(64);
}

PlayerKeys CpuPlayer::decide(const World& world) {
    const std::size_t n = history_.size();
    Perception& now = history_[static_cast<std::size_t>(frames_ % static_cast<std::int64_t>(n))];
    perceive(world, player_, now);
    // What it reacts to is some frames old; before that many frames it sees the opening.
    const std::int64_t seenFrame = frames_ >= tuning_.reactionFrames ? frames_ - tuning_.reactionFrames : 0;
    const Perception& seen = history_[static_cast<std::size_t>(seenFrame % static_cast<std::int64_t>(n))];
    ++frames_;
    return decideOn(now, seen);
}

PlayerKeys CpuPlayer::decideOn(const Perception& now, const Perception& seen) {
    PlayerKeys keys;
    if (!now.hasSelf) return keys;
    // Its own ship it knows at once; the rest it sees as it was.
    const ShipView ship = afterOwnUpdate(now.self);
    const LevelTuning& t = tuning_;
    ++sinceShot_;

    if (--aimErrorLeft_ <= 0) {
        aimError_ = t.aimError * random_.signedFraction();
        aimErrorLeft_ = t.aimErrorFrames;
    }

    if (!seen.hasFoe) {
        if (t.avoids) {
            const Thrust thrust = avoidContacts(ship, Thrust::None, seen, t.avoidHorizon, AVOID_MARGIN);
            keys.thrust = thrust == Thrust::Forward;
            keys.reverse = thrust == Thrust::Reverse;
        }
        return keys;
    }
    const ShipView& foe = seen.foe;

    ShotSetup setup;
    setup.from = ship.pos;
    setup.shipVel = ship.vel;
    setup.target = foe.pos;
    setup.targetVel = foe.vel;
    setup.targetRadius = foe.radius;
    setup.maxFrames = t.maxFlight;
    setup.everyImage = t.everyImage;
    setup.lead = t.leads;
    const ShotPlan plan = planShot(setup);
    const double aim = plan.heading + aimError_;
    const double turnLeft = turnNeeded(ship.heading, aim);

    // Thrust: keep the range, but turn first, and stay clear of what would cost dear.
    Thrust thrust = keepRange(ship, shortestOffset(ship.pos, foe.pos), foe.vel, t.rangeNear, t.rangeFar);
    if (std::fabs(turnLeft) > TURN_BEFORE_THRUST) thrust = Thrust::None;
    if (t.avoids) thrust = avoidContacts(ship, thrust, seen, t.avoidHorizon, AVOID_MARGIN);
    keys.thrust = thrust == Thrust::Forward;
    keys.reverse = thrust == Thrust::Reverse;
    const int thrustKeys = (keys.thrust ? 1 : 0) + (keys.reverse ? 1 : 0);

    double spin = ship.spin;
    for (int k = 0; k < thrustKeys; ++k) spin *= THRUST_SPIN_KEPT;
    const double step = ship.cooldown != 0 ? TURN_STEP / 2 : TURN_STEP;
    const int turn = turnToward(ship.heading, spin, aim, step);
    keys.left = turn > 0;
    keys.right = turn < 0;

    // Fire: only when a shot is ready, worth it and paid for.
    if (ship.cooldown == 0 && sinceShot_ >= t.minShotGap) {
        setup.shipVel = ship.vel + thrustChange(ship, keys.thrust, keys.reverse);
        ShotPlan shot;
        if (t.checksHit) {
            shot = checkShot(setup, ship.heading);
        } else {
            // It trusts its aim: on target when the heading is within the tolerance.
            const double tolerance = std::atan2(t.aimTolerance * (foe.radius + SHOT_RADIUS), plan.distance);
            if (std::fabs(turnLeft) < tolerance) shot = plan;
        }
        const bool blocked = shot.reaches && shotBlocked(setup, shot, seen.rocks, BLOCKING_MASS);
        if (shotWorthTaking(shot, blocked, t)) {
            const bool finishes = t.keepsKillShots && shotDamage(shot.impactSpeed) >= foe.hp;
            const bool paid = energyAllowsShot(ship, thrustKeys, t.energyReserve) || finishes;
            if (paid && random_.chance(t.fireChance)) keys.fire = true;
        }
    }
    if (keys.fire) sinceShot_ = 0;
    return keys;
}

}  // namespace cpu
