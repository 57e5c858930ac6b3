#pragma once
// Integrity a ship loses to its own shots and the pieces they shed: a frame's loss is
// shared among the bodies that touch the ship at its end, each by the weight of a blow
// from it, and the shares of bodies its own player fired are its own fire's.

#include <vector>

class CObject;

/// A body touching the ship at a frame's end.
struct Toucher {
    double mass = 0;
    double radius = 0;
    bool ownFire = false;  ///< a rock fired by the ship's own player, or shed by one
};

/// The part of lost that the touching bodies of the ship's own fire caused; 0 when
/// nothing touches.
double ownFireShare(double lost, double shipMass, const std::vector<Toucher>& touching);

/// The bodies of objects touching ship (within slack world units of touching, across
/// the edges): rocks and the other ship.
std::vector<Toucher> touchingBodies(const CObject& ship, const std::vector<const CObject*>& objects, double slack);
