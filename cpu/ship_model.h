#pragma once
// What the computer player knows of how a ship flies and fires: the ship's own step at
// the start of its update, the push of a shot, the price of energy and of contacts.
// These are predictions for planning, close to the game's rules but not its code: the
// computer never runs the game's code on the world.

#include <cmath>

#include "cpu/field_geometry.h"
#include "cpu/perception.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "physics/motion.h"

namespace cpu {

/// Radius of a shot, world units: 7 * sqrt(mass / 100), as for every rock.
inline const double SHOT_RADIUS = 7 * std::sqrt(SHOT_MASS / 100);
constexpr double SHOT_PUSH_SPEED = SHOT_PUSH / SHOT_MASS;  ///< units per frame a shot's push adds at rest
constexpr double THRUST_ACCEL = THRUST_FORCE / SHIP_MASS;    ///< forward thrust, units per frame per frame
constexpr double REVERSE_ACCEL = -REVERSE_FORCE / SHIP_MASS; ///< reverse thrust
constexpr int ENERGY_FULL = SHIP_ENERGY_FULL;
/// The least energy a shot may leave for the gun to stay free of cooldown.
constexpr int FREE_FIRE_ENERGY = 400;
static_assert(shotCooldown(FREE_FIRE_ENERGY) == 0 && shotCooldown(FREE_FIRE_ENERGY - 1) > 0,
              "a shot that leaves FREE_FIRE_ENERGY is the first with no cooldown");
constexpr double SPIN_KEPT = MOTION_DAMPING * EXTRA_SPIN_DAMPING;  ///< share of spin a ship keeps each frame
constexpr double THRUST_SPIN_KEPT = THRUST_SPIN_DAMPING;          ///< share of spin each thrust key keeps

/// The ship as its controller finds it in a frame: after its own update has moved it,
/// turned it, counted its cooldown down and refilled its energy.
ShipView afterOwnUpdate(const ShipView& ship);

/// Velocity change of one frame's thrust keys for a ship as afterOwnUpdate() leaves it,
/// soft speed limit included.
Vec thrustChange(const ShipView& ship, bool thrust, bool reverse);

/// Velocity of a shot fired along heading by a ship moving at shipVel, once the shot's
/// first motion step has turned its push into speed (under the soft limit of 4).
Vec shotLaunchVelocity(Vec shipVel, double heading);

/// Cooldown after a shot fired with energyBefore.
int cooldownAfterShot(int energyBefore);

/// Integrity a body of mass bodyMass loses when a body of otherMass and otherRadius
/// meets it head-on at closingSpeed (units per frame).
double contactDamage(double bodyMass, double otherMass, double otherRadius, double closingSpeed);

}  // namespace cpu
