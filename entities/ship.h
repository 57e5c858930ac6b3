#pragma once
// A player's craft: energy, a shot cooldown and a thrust indicator, flown by its
// keyboard controller through thrust(), turn() and fire().

#include <algorithm>

#include "physics/motion.h"
#include "world/object.h"

class Ship : public CObject {
public:
    /// Ship of player owner at (x, y) world units, facing heading radians (any value).
    Ship(World& world, int owner, double x, double y, double heading);

    int energy;      ///< engine and weapon energy, never below 0; recovers 10 per frame
    int cooldown;    ///< frames until the next shot may be fired; 0 is ready
    bool thrusting;  ///< set by thrust(); the controller clears it

    ObjectRef clone() const override;
    void visitFields(FieldVisitor& visitor) override;
    int collisionFlags(const CObject& other) const override;
    bool update(World& world) override;
    void contactSound(World& world, const CObject& other) const override;

    /// Changes the velocity at once: force 7 forward, -3 reverse.
    void thrust(int force);
    /// Changes the spin: +1 towards larger angles, -1 towards smaller.
    void turn(int direction);
    /// Launches a shot and its sound into world unless the cooldown forbids it.
    void fire(World& world);
};

/// Full energy of a ship.
constexpr int SHIP_ENERGY_FULL = 1000;

// The ship's numbers, here rather than in its source so that whoever plans a ship's
// flight (the computer player) uses the very values the ship flies by.

constexpr double SHIP_RADIUS = 10;            ///< world units
constexpr double SHIP_MASS = 100;             ///< the mass of every ship
constexpr double EXTRA_SPIN_DAMPING = 0.995;  ///< share of spin kept each frame on top of the damping of motion
constexpr int ENERGY_REGEN = 10;              ///< energy recovered per frame while below full
constexpr int LOW_ENERGY = 100;               ///< below it thrust pushes half as hard
constexpr int THRUST_COST = 5;                ///< energy per thrust() call
constexpr int SHOT_COST = 100;                ///< energy per shot
constexpr int MAX_COOLDOWN = 15;              ///< longest wait after a shot, frames
constexpr double THRUST_SPIN_DAMPING = 0.9;   ///< share of spin each thrust() keeps
/// Soft speed limits of thrust, world units per frame: while ready to fire (that of
/// motion) and, halved, while cooling down.
constexpr double SPEED_LIMIT = MOTION_SPEED_LIMIT, SPEED_LIMIT_COOLING = MOTION_SPEED_LIMIT / 2;
constexpr double TURN_STEP = 0.003;           ///< spin one turn() adds, radians per frame (halved while cooling down)
constexpr int THRUST_FORCE = 7;               ///< the thrust key's force
constexpr int REVERSE_FORCE = -3;             ///< the reverse key's force

/// Frames to wait after a shot that left energyLeft (0 and up): the less energy left,
/// the longer, up to MAX_COOLDOWN.
constexpr int shotCooldown(int energyLeft) { return std::clamp(20 - energyLeft * 50 / 1000, 0, MAX_COOLDOWN); }
