/*
 * Moves a ship and recovers its energy in update(), while thrust(), turn() and fire() change its
 * velocity, spin and energy in between. Thrust and turns share one soft limit: a change that adds
 * speed or spin is scaled by sqrt(1 - (current / limit)^2), so it fades near the limit, while one
 * that slows the ship is applied in full. A running cooldown forbids shots and halves both limits.
 */
#include "entities/ship.h"

#include <algorithm>
#include <cmath>

#include "entities/explosion.h"
#include "entities/rock.h"
#include "entities/sound_event.h"
#include "physics/motion.h"
#include "physics/rounded_trig.h"
#include "world/field_visitor.h"
#include "world/world.h"

namespace {
constexpr int SHIP_HP = 100;
// Soft spin limits while ready to fire, and while cooling down.
constexpr double SPIN_LIMIT = 0.1, SPIN_LIMIT_COOLING = 0.05;
constexpr double SLOW_SPEED = 0.025;
constexpr double TURN_STEP_FINE = 0.0015;
}  // namespace

Ship::Ship(World& world, int owner_, double x_, double y_, double heading_)
    : CObject(world, nullptr, KIND_SHIP), energy(SHIP_ENERGY_FULL), cooldown(0), thrusting(false) {
    x = x_;
    y = y_;
    owner = owner_;
    heading = wrapAngle(heading_);
    radius = SHIP_RADIUS;
    hp = hpMax = SHIP_HP;
    mass = SHIP_MASS;
}

ObjectRef Ship::clone() const { return std::make_shared<Ship>(*this); }

void Ship::visitFields(FieldVisitor& v) {
    CObject::visitFields(v);
    v.field("energy", energy);
    v.field("cooldown", cooldown);
    v.field("thrusting", thrusting);
}

int Ship::collisionFlags(const CObject& other) const {
    return World::takesContacts(other) ? CONTACT_ALL : 0;
}

void Ship::contactSound(World& world, const CObject& other) const { raiseImpactSound(world, *this, other); }

bool Ship::update(World& world) {
    if (hp <= 0) {
        world.addObject(new Explosion(world, *this));
        return true;
    }
    integrateMotion(*this);
    spin = spin * EXTRA_SPIN_DAMPING;
    // The controller flies the ship after this update, so a cooldown of 10 allows the next shot
    // ten frames after the last.
    if (cooldown > 0) --cooldown;
    if (energy < SHIP_ENERGY_FULL) energy += ENERGY_REGEN;
    return false;
}

void Ship::thrust(int force) {
    const SinCos facing = sinCosRounded(heading);
    double px = force * facing.cos;
    double py = force * facing.sin;
    if (energy < LOW_ENERGY) {
        px = px / 2;
        py = py / 2;
    }
    double ax = px / mass;
    double ay = py / mass;
    const double nx = vx + ax;
    const double ny = vy + ay;
    const double speed = std::sqrt(vx * vx + vy * vy);
    const double wanted = std::sqrt(nx * nx + ny * ny);
    if (speed < wanted) {
        const double limit = cooldown != 0 ? SPEED_LIMIT_COOLING : SPEED_LIMIT;
        double r = 1 - (speed * speed) / (limit * limit);
        // Above the limit r is negative and would have no real root.
        if (!(r > 0)) r = TINY;
        const double root = std::sqrt(r);
        ax = ax * root;
        ay = ay * root;
    }
    vx = vx + ax;
    vy = vy + ay;
    const double now = std::sqrt(vx * vx + vy * vy);
    // The scaled push decides only how fast the ship goes; its direction is that of the full push,
    // so a ship at the limit can still steer. wanted is not zero here: if it were, the push would
    // have been left unscaled and now would be zero too.
    if (now > 0) {
        vx = (nx * now) / wanted;
        vy = (ny * now) / wanted;
    }
    spin = spin * THRUST_SPIN_DAMPING;
    thrusting = true;
    energy = std::max(energy - THRUST_COST, 0);
}

void Ship::turn(int direction) {
    const double speed = std::sqrt(vx * vx + vy * vy);
    // Nearly at rest, a turn that adds to the present spin is finer.
    double step = (speed < SLOW_SPEED && (direction > 0) == (spin > 0)) ? direction * TURN_STEP_FINE
                                                                         : direction * TURN_STEP;
    if (cooldown != 0) step = step / 2;
    if (std::fabs(spin + step) > std::fabs(spin)) {
        const double limit = cooldown != 0 ? SPIN_LIMIT_COOLING : SPIN_LIMIT;
        double r = 1 - (spin * spin) / (limit * limit);
        if (!(r > 0)) r = TINY;
        // With spin 0.06 and limit 0.1, r is 0.64 and a step of 0.003 becomes 0.0024.
        step = step * std::sqrt(r);
    }
    spin += step;
}

void Ship::fire(World& world) {
    if (cooldown != 0) return;
    world.addObject(makeShot(world, *this));
    world.addObject(new Sound(world, CUE_SHOT, x, y));
    // Low energy does not refuse a shot, it lengthens the wait after it: from 300, 200 is left and
    // the wait is 20 - 10 = 10 frames; from 200 or less it is the full 15.
    energy = std::max(energy - SHOT_COST, 0);
    cooldown = shotCooldown(energy);
}
