#pragma once
// A player's craft: energy, a shot cooldown and a thrust indicator, flown by its
// keyboard controller through thrust(), turn() and fire().

#include "world/object.h"

class Ship : public CObject {
public:
    /// Ship of player owner at (x, y) world units, facing heading radians (any value).
    Ship(int owner, double x, double y, double heading);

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
