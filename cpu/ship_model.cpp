/*
 * Predicts a frame of flight and the price of shots and contacts, working on copies so that the
 * views passed in stay as they are. afterOwnUpdate() comes first: thrustChange() expects its
 * result, with cooldown and energy already advanced. Thrust and shot launch both weaken a push
 * that gains speed, yet keep the direction of the full push.
 */
#include "cpu/ship_model.h"

#include <algorithm>
#include <cmath>

namespace cpu {

ShipView afterOwnUpdate(const ShipView& ship) {
    ShipView s = ship;
    // A ship carries no push of its own, so its step only damps, moves and turns.
    s.vel = ship.vel * DAMPING;
    s.pos = ship.pos + s.vel;
    s.spin = ship.spin * DAMPING;
    // The turn uses the spin damped once; the extra damping below counts only from the next frame.
    s.heading = ship.heading + s.spin;
    s.spin = s.spin * EXTRA_SPIN_DAMPING;
    if (s.cooldown > 0) --s.cooldown;
    // Tested before adding, so energy can end a little above ENERGY_FULL.
    if (s.energy < ENERGY_FULL) s.energy += ENERGY_REGEN;
    return s;
}

Vec thrustChange(const ShipView& ship, bool thrust, bool reverse) {
    Vec v = ship.vel;
    int energy = ship.energy;
    const double limit = ship.cooldown != 0 ? SPEED_LIMIT_COOLING : SPEED_LIMIT;
    auto push = [&](double accel) {
        if (energy < LOW_ENERGY) accel /= 2;
        const Vec a = unit(ship.heading) * accel;
        const double speed = length(v);
        const double wanted = length(v + a);
        double k = 1;
        // At half the limit a push keeps sqrt(1 - 0.25), about 0.87 of its strength; one that adds
        // no speed keeps all of it. Above the limit max() keeps the root from going negative.
        if (speed < wanted) k = std::sqrt(std::max(0.0, 1 - (speed * speed) / (limit * limit)));
        const Vec n = v + a;
        const Vec limited = v + a * k;
        const double now = length(limited);
        v = wanted > 0 ? n * (now / wanted) : limited;
        energy = std::max(energy - THRUST_COST, 0);
    };
    if (thrust) push(THRUST_ACCEL);
    // With both keys held, reverse starts from the velocity and energy the forward push left.
    if (reverse) push(-REVERSE_ACCEL);
    return v - ship.vel;
}

Vec shotLaunchVelocity(Vec shipVel, double heading) {
    const Vec a = unit(heading) * SHOT_PUSH_SPEED;
    const Vec wanted = shipVel + a;
    const double speed = length(shipVel);
    const double wantedSpeed = length(wanted);
    double k = 1;
    if (speed < wantedSpeed) k = std::sqrt(std::max(0.0, 1 - speed * speed * MOTION_LIMIT_FACTOR));
    const double now = length(shipVel + a * k) * DAMPING;
    // The motion step keeps the damped speed but points it where the full push would.
    return wantedSpeed > 0 ? wanted * (now / wantedSpeed) : Vec{};
}

int cooldownAfterShot(int energyBefore) { return shotCooldown(std::max(energyBefore - SHOT_COST, 0)); }

double contactDamage(double bodyMass, double otherMass, double otherRadius, double closingSpeed) {
    if (closingSpeed <= 0) return 0;
    // Equal masses closing at 2 give dv = 2; with otherRadius 4 the loss is 2 * 2 = 4.
    const double dv = 2 * otherMass / (otherMass + bodyMass) * closingSpeed;
    return std::sqrt(otherRadius) * dv;
}

}  // namespace cpu
