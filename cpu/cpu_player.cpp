#include "cpu/cpu_player.h"

#include <algorithm>
#include <cmath>

#include "cpu/aim.h"
#include "cpu/contacts.h"
#include "cpu/rules.h"
#include "cpu/ship_model.h"
#include "physics/rounded_trig.h"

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
/// A change of aim this large in one frame is a jump, radians.
constexpr double MAX_AIM_SPIN = 0.05;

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
    Perception& seen = history_[static_cast<std::size_t>(seenFrame % static_cast<std::int64_t>(n))];
    ++frames_;
    if (!tuning_.reckons || frames_ <= tuning_.reactionFrames) return decideOn(now, seen);
    // A ship seen late is where its course has taken it since, as far as the eye can tell.
    // The old view is moved on in place for this decision and put back after it, as the
    // frames still to come will see it again.
    const ShipView saw = seen.foe;
    seen.foe.pos = saw.pos + saw.vel * coastTravel(tuning_.reactionFrames);
    seen.foe.vel = saw.vel * coastShare(tuning_.reactionFrames);
    const PlayerKeys keys = decideOn(now, seen);
    seen.foe = saw;
    return keys;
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
    ++sinceShot_;
    if (--aimErrorLeft_ <= 0) {
        aimError_ = tuning_.aimError * random_.signedFraction();
        aimErrorLeft_ = tuning_.aimErrorFrames;
    }

    const HandPace& pace = tuning_.hands;
    auto hold = [&](Thrust wanted) {
        const int held = thrustKeys_.move(wanted == Thrust::Forward ? 1 : wanted == Thrust::Reverse ? -1 : 0, pace);
        keys.thrust = held > 0;
        keys.reverse = held < 0;
    };
    if (!seen.hasFoe) {
        // Nothing left to fight: only keep out of harm's way.
        hold(tuning_.avoids ? steerClear(ship, Thrust::None, seen) : Thrust::None);
        const int turn = turnKeys_.move(0, pace);
        keys.left = turn > 0;
        keys.right = turn < 0;
        keys.fire = fireKey_.move(false, pace);
        return keys;
    }

    ShotSetup setup = setupAgainst(ship, seen);
    // The lead changes little from one frame to the next: the last one may be where the
    // search for this one starts.
    if (tuning_.startsFromLastLead) setup.leadHint = leadHint_;
    const ShotPlan plan = planShot(setup);
    leadHint_ = plan.lead;
    const double planAim = plan.heading + aimError_;
    const double aim = chooseAim(ship, seen.foe, plan, planAim);
    hold(chooseThrust(ship, seen, aim));
    const int turn = turnKeys_.move(chooseTurn(ship, keys, aim), pace);
    keys.left = turn > 0;
    keys.right = turn < 0;
    setup.shipVel = ship.vel + thrustChange(ship, keys.thrust, keys.reverse);
    // A press of fire is only begun when the finger is free; its shot is judged then.
    const bool begins = fireKey_.ready(pace) && chooseFire(ship, seen.foe, setup, plan, planAim, keys);
    keys.fire = fireKey_.move(begins, pace);
    if (begins) sinceShot_ = 0;
    return keys;
}

ShotSetup CpuPlayer::setupAgainst(const ShipView& ship, const Perception& seen) {
    ShotSetup setup;
    setup.from = ship.pos;
    setup.shipVel = ship.vel;
    setup.target = seen.foe.pos;
    setup.targetVel = seen.foe.vel;
    setup.targetRadius = seen.foe.radius;
    setup.maxFrames = tuning_.maxFlight;
    setup.everyImage = tuning_.everyImage;
    setup.lead = tuning_.leads;
    // Only heavy rocks stop a shot; picked out once for all the shots weighed.
    obstacles_.clear();
    for (const BodyView& rock : seen.rocks) {
        if (rock.mass >= setup.obstacleMass) obstacles_.push_back(rock);
    }
    setup.obstacles = &obstacles_;
    return setup;
}

double CpuPlayer::chooseAim(const ShipView& ship, const ShipView& foe, const ShotPlan& plan, double planAim) {
    // With no shot to take for a long while, fly off to one side for a time.
    noShotFrames_ = shotWorthTaking(plan, tuning_) ? 0 : noShotFrames_ + 1;
    if (repositionLeft_ > 0) {
        --repositionLeft_;
        if (noShotFrames_ == 0 && repositionLeft_ < REPOSITION_FRAMES - 20) repositionLeft_ = 0;
    } else if (noShotFrames_ > PATIENCE_FRAMES) {
        const double side = random_.chance(0.5) ? PI / 2 : -PI / 2;
        repositionHeading_ = angleOf(shortestOffset(ship.pos, foe.pos)) + side + 0.6 * random_.signedFraction();
        repositionLeft_ = REPOSITION_FRAMES;
        noShotFrames_ = 0;
    }
    return repositionLeft_ > 0 ? repositionHeading_ : planAim;
}

Thrust CpuPlayer::chooseThrust(const ShipView& ship, const Perception& seen, double aim) {
    const LevelTuning& t = tuning_;
    const double turnLeft = turnNeeded(ship.heading, aim);
    Thrust thrust = Thrust::None;
    if (repositionLeft_ > 0) {
        if (std::fabs(turnLeft) < 0.3 && length(ship.vel) < REPOSITION_SPEED) thrust = Thrust::Forward;
    } else {
        thrust = keepRange(ship, shortestOffset(ship.pos, seen.foe.pos), seen.foe.vel, t.rangeNear, t.rangeFar,
                           t.approachSpeed, t.holdSpeed);
        // Turn first: thrust damps the spin.
        if (std::fabs(turnLeft) > TURN_BEFORE_THRUST) thrust = Thrust::None;
    }
    // Thrust spoils the aim, so contacts are only steered clear of while the ship is
    // under way, where the big rock and rams cost dear.
    if (t.avoids && (thrust != Thrust::None || dodgeLeft_ > 0 || length(ship.vel) > UNDER_WAY_SPEED)) {
        thrust = steerClear(ship, thrust, seen);
    }
    return thrust;
}

int CpuPlayer::chooseTurn(const ShipView& ship, const PlayerKeys& keys, double aim) {
    // This frame's thrust keys damp the spin before the turn key adds to it.
    double spin = ship.spin;
    if (keys.thrust) spin *= THRUST_SPIN_KEPT;
    if (keys.reverse) spin *= THRUST_SPIN_KEPT;
    const double step = ship.cooldown != 0 ? TURN_STEP / 2 : TURN_STEP;
    // How fast the aim moves, so the turn keeps up with a target that crosses.
    double aimSpin = hasLastAim_ && tuning_.tracksAim ? turnNeeded(lastAim_, aim) : 0;
    if (std::fabs(aimSpin) >= MAX_AIM_SPIN) aimSpin = 0;
    lastAim_ = aim;
    hasLastAim_ = true;
    // A turn under way goes on until the spin is right; a new one waits for the spin to
    // be off by more than the level lets be.
    const int held = turnKeys_.held();
    const double band = held != 0 ? step / 2 : std::max(step / 2, tuning_.turnBand);
    const int wanted = turnToward(ship.heading, spin, aim, step, aimSpin, band);
    return held != 0 && wanted == -held ? 0 : wanted;
}

bool CpuPlayer::chooseFire(const ShipView& ship, const ShipView& foe, const ShotSetup& setup, const ShotPlan& plan,
                           double planAim, const PlayerKeys& keys) {
    const LevelTuning& t = tuning_;
    if (ship.cooldown != 0 || sinceShot_ < t.minShotGap) return false;
    ShotPlan shot;
    if (t.checksHit) {
        shot = checkShot(setup, ship.heading);
    } else {
        // It trusts its aim: on target when the heading is within the tolerance.
        const double tolerance = atan2Rounded(t.aimTolerance * (foe.radius + SHOT_RADIUS), plan.distance);
        if (std::fabs(turnNeeded(ship.heading, planAim)) < tolerance) shot = plan;
    }
    if (!shotWorthTaking(shot, t)) return false;
    const int thrustKeys = (keys.thrust ? 1 : 0) + (keys.reverse ? 1 : 0);
    const bool finishes = t.keepsKillShots && shotDamage(shot.impactSpeed) >= foe.hp;
    // Fire held for its whole press may fire a shot in every frame of it.
    const int burst = (t.hands.firePress - 1) * (SHOT_COST - ENERGY_REGEN);
    const bool paid = energyAllowsShot(ship, thrustKeys, t.energyReserve + burst) || finishes;
    return paid && random_.chance(t.fireChance);
}

}  // namespace cpu
