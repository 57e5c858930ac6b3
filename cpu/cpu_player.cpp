#include "cpu/cpu_player.h"

#include <cmath>

#include "cpu/aim.h"
#include "cpu/contacts.h"
#include "cpu/rules.h"
#include "cpu/ship_model.h"

namespace cpu {

namespace {

/// Turn errors above this are turned out before the ship thrusts, radians: thrust
/// damps the spin.
constexpr double TURN_BEFORE_THRUST = 0.6;
/// Frames without a shot worth taking before the ship moves elsewhere: the other ship
/// may sit behind the big rock, or out of reach where it does not close in.
constexpr int PATIENCE_FRAMES = 90;
/// How long it flies off to the side, frames, and at most how fast (units per frame).
constexpr int REPOSITION_FRAMES = 60;
constexpr double REPOSITION_SPEED = 1.5;
/// Faster than this a ship is under way, units per frame.
constexpr double UNDER_WAY_SPEED = 1.0;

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

Thrust CpuPlayer::steerClear(const ShipView& ship, Thrust preferred, const Perception& seen) {
    // A way out once chosen is flown through: judged afresh each frame, the first frame
    // of it would already make staying look safe again.
    if (dodgeLeft_ > 0) {
        --dodgeLeft_;
        return dodge_;
    }
    const Thrust chosen = avoidContacts(ship, preferred, seen, tuning_.avoidHorizon, tuning_.avoidMargin);
    if (chosen != preferred) {
        dodge_ = chosen;
        dodgeLeft_ = DODGE_FRAMES - 1;
    }
    return chosen;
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
            const Thrust thrust = steerClear(ship, Thrust::None, seen);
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
    // Only heavy rocks stop a shot; picked out once for all the shots weighed below.
    obstacles_.clear();
    for (const BodyView& rock : seen.rocks) {
        if (rock.mass >= setup.obstacleMass) obstacles_.push_back(rock);
    }
    setup.obstacles = &obstacles_;
    const ShotPlan plan = planShot(setup);
    const double planAim = plan.heading + aimError_;
    const Vec toFoe = shortestOffset(ship.pos, foe.pos);

    // With no shot to take for a long while, fly off to one side for a time.
    noShotFrames_ = shotWorthTaking(plan, t) ? 0 : noShotFrames_ + 1;
    if (repositionLeft_ > 0) {
        --repositionLeft_;
        if (noShotFrames_ == 0 && repositionLeft_ < REPOSITION_FRAMES - 20) repositionLeft_ = 0;
    } else if (noShotFrames_ > PATIENCE_FRAMES) {
        const double side = random_.chance(0.5) ? PI / 2 : -PI / 2;
        repositionHeading_ = angleOf(toFoe) + side + 0.6 * random_.signedFraction();
        repositionLeft_ = REPOSITION_FRAMES;
        noShotFrames_ = 0;
    }

    // Thrust: keep the range, but turn first, and stay clear of what would cost dear.
    const double aim = repositionLeft_ > 0 ? repositionHeading_ : planAim;
    const double turnLeft = turnNeeded(ship.heading, aim);
    Thrust thrust = Thrust::None;
    if (repositionLeft_ > 0) {
        if (std::fabs(turnLeft) < 0.3 && length(ship.vel) < REPOSITION_SPEED) thrust = Thrust::Forward;
    } else {
        thrust = keepRange(ship, toFoe, foe.vel, t.rangeNear, t.rangeFar, t.approachSpeed, t.holdSpeed);
        if (std::fabs(turnLeft) > TURN_BEFORE_THRUST) thrust = Thrust::None;
    }
    // Thrust damps the spin and so spoils the aim: contacts are only steered clear of
    // while the ship is under way, where the big rock and rams cost dear.
    if (t.avoids && (thrust != Thrust::None || dodgeLeft_ > 0 || length(ship.vel) > UNDER_WAY_SPEED)) {
        thrust = steerClear(ship, thrust, seen);
    }
    keys.thrust = thrust == Thrust::Forward;
    keys.reverse = thrust == Thrust::Reverse;
    const int thrustKeys = (keys.thrust ? 1 : 0) + (keys.reverse ? 1 : 0);

    double spin = ship.spin;
    for (int k = 0; k < thrustKeys; ++k) spin *= THRUST_SPIN_KEPT;
    const double step = ship.cooldown != 0 ? TURN_STEP / 2 : TURN_STEP;
    // How fast the aim moves, so the turn keeps up with a target that crosses.
    const double aimSpin = hasLastAim_ && t.tracksAim ? turnNeeded(lastAim_, aim) : 0;
    lastAim_ = aim;
    hasLastAim_ = true;
    const int turn = turnToward(ship.heading, spin, aim, step, std::fabs(aimSpin) < 0.05 ? aimSpin : 0);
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
            if (std::fabs(turnNeeded(ship.heading, planAim)) < tolerance) shot = plan;
        }
        if (shotWorthTaking(shot, t)) {
            const bool finishes = t.keepsKillShots && shotDamage(shot.impactSpeed) >= foe.hp;
            const bool paid = energyAllowsShot(ship, thrustKeys, t.energyReserve) || finishes;
            if (paid && random_.chance(t.fireChance)) keys.fire = true;
        }
    }
    if (keys.fire) sinceShot_ = 0;
    return keys;
}

}  // namespace cpu
