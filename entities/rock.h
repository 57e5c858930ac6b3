#pragma once
// Rocks: the big rock, the fragments a hit rock sheds, and the shots ships fire.
// For every rock the radius is 7 * sqrt(mass / 100).

#include "world/object.h"

class Rock : public CObject {
public:
    /// Base construction only: the random rock without a parent, a copy of it with one.
    /// Use splitRock() or makeShot(), which set the rock's own fields.
    Rock(World& world, const CObject* parent);

    ObjectRef clone() const override;
    int collisionFlags(const CObject& other) const override;
    bool update(World& world) override;
    /// The blow's cost, then perhaps a fragment shed into world.
    void onImpact(World& world, CObject& other, double dvx, double dvy) override;
    void contactSound(World& world, const CObject& other) const override;
};

/// Without a parent: the big rock at a random place. With a parent: a fragment detached
/// from it, which also makes the parent lighter and moves and kicks it.
Rock* splitRock(World& world, Rock* parent);

/// The shot a ship fires: a small rock at the ship carrying a push along its heading.
/// Only the ship's body and owner are read, so any firing object will do.
Rock* makeShot(World& world, const CObject& ship);

/// Mass of a shot; its radius is 7 * sqrt(0.5).
constexpr double SHOT_MASS = 50;
/// The push a shot is launched with along its ship's heading; it becomes velocity
/// SHOT_PUSH / SHOT_MASS at the shot's first motion step.
constexpr double SHOT_PUSH = 300;

/// Mass of the big rock; its radius is 28 and its integrity 1600.
constexpr double BIG_ROCK_MASS = 1600;
/// A rock this light or lighter sheds nothing.
constexpr double SHED_MIN_MASS = 16;
