#pragma once
// What the computer player knows of how a ship flies and fires: the ship's own step at
// the start of its update, the push of a shot, the price of energy and of contacts.
// These are predictions for planning, close to the game's rules but not its code: the
// computer never runs the game's code on the world.

#include "cpu/field_geometry.h"
#include "cpu/perception.h"

namespace cpu {

constexpr double SHIP_MASS = 100;
constexpr double SHIP_RADIUS = 10;            ///< world units
constexpr double SHOT_MASS = 50;
constexpr double SHOT_RADIUS = 4.949747468305833;  ///< 7 * sqrt(0.5), world units
constexpr double SHOT_PUSH_SPEED = 6;         ///< units per frame a shot's push adds at rest
constexpr double THRUST_ACCEL = 0.07;         ///< forward thrust, units per frame per frame
constexpr double REVERSE_ACCEL = 0.03;        ///< reverse thrust
constexpr int LOW_ENERGY = 100;               ///< below it thrust pushes half as hard
constexpr int SHOT_COST = 100;                ///< energy
constexpr int THRUST_COST = 5;                ///< energy per thrust key per frame
constexpr int ENERGY_REGEN = 10;              ///< energy per frame while below full
constexpr int ENERGY_FULL = 1000;
constexpr int FREE_FIRE_ENERGY = 400;         ///< a shot that leaves this much has no cooldown
constexpr double TURN_STEP = 0.003;           ///< spin a turn key adds per frame, radians per frame
constexpr double SPIN_KEPT = 0.99 * 0.995;    ///< share of spin a ship keeps each frame
constexpr double THRUST_SPIN_KEPT = 0.9;      ///< share of spin each thrust key keeps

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
