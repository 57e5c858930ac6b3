/*
 * Judges a ship's view or a planned shot against limits handed in by the caller. The functions
 * keep no state, so they may be called in any order. Damage is left to contactDamage() in the ship
 * model.
 */
#include "cpu/rules.h"

#include <algorithm>

#include "cpu/ship_model.h"

namespace cpu {

bool energyAllowsShot(const ShipView& ship, int thrustKeys, int reserve) {
    const int left = ship.energy - thrustKeys * THRUST_COST - SHOT_COST;
    return left >= reserve;
}

Thrust keepRange(const ShipView& ship, Vec toFoe, Vec foeVel, double near, double far, double approachSpeed,
                 double holdSpeed) {
    const double d = length(toFoe);
    if (!(d > 0)) return Thrust::None;
    const Vec dir = toFoe * (1 / d);
    // Cosine of the angle between nose and foe: 0.85 is about 32 degrees, 0.5 is 60.
    const double facing = dot(unit(ship.heading), dir);
    const double closing = dot(ship.vel - foeVel, dir);
    const double speed = length(ship.vel);
    // With far 200 and d 240 the wanted speed is 0.5 + 40 / 40 = 1.5, unless approachSpeed is
    // lower.
    if (d > far) {
        // Close in, the faster the further, but not so fast that shots lose their push.
        const double wanted = std::min(approachSpeed, 0.5 + (d - far) / 40);
        if (facing > 0.85 && closing < wanted && speed < 3) return Thrust::Forward;
        return Thrust::None;
    }
    if (d < near) {
        // A ship already opening at 1 unit per frame or more coasts. Otherwise it uses whichever
        // thrust points away from the foe, and neither when side-on.
        if (closing > -1.0) {
            if (facing > 0.5) return Thrust::Reverse;
            if (facing < -0.5) return Thrust::Forward;
        }
        return Thrust::None;
    }
    if (closing > holdSpeed && facing > 0.5) return Thrust::Reverse;
    if (closing < -holdSpeed && facing > 0.85 && speed < 3) return Thrust::Forward;
    return Thrust::None;
}

bool shotWorthTaking(const ShotPlan& shot, const LevelTuning& tuning) {
    return shot.reaches && !shot.blocked && shot.frames <= tuning.maxFlight && shot.impactSpeed >= tuning.minImpact;
}

double shotDamage(double impactSpeed) { return contactDamage(SHIP_MASS, SHOT_MASS, SHOT_RADIUS, impactSpeed); }

}  // namespace cpu
