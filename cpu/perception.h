#pragma once
// What the computer player sees: the bodies on the field now, copied out of the world
// as plain values. It reads nothing else — no earlier or later frame, no random
// numbers, no key states — and changes nothing.

#include <vector>

#include "cpu/field_geometry.h"

class World;

namespace cpu {

/// A ship or a rock as it is on the field now.
struct BodyView {
    Vec pos;              ///< centre, world units (maybe just outside the field)
    Vec vel;              ///< world units per frame
    double heading = 0;   ///< radians
    double spin = 0;      ///< radians per frame
    double radius = 0;    ///< world units
    double mass = 0;
    int hp = 0, hpMax = 0;
    int owner = 0;        ///< player 1 or 2, 0 for none
};

/// A ship, with what its pilot reads off its gauges.
struct ShipView : BodyView {
    int energy = 0;       ///< 0 ... 1000 and a little above
    int cooldown = 0;     ///< frames until it may fire again
    bool thrusting = false;
};

/// Everything the computer takes its decision from.
struct Perception {
    bool hasSelf = false;       ///< its own ship is still on the field
    bool hasFoe = false;        ///< the other ship is still on the field
    ShipView self;
    ShipView foe;
    std::vector<BodyView> rocks;  ///< the big rock, fragments and shots, in world order
};

/// Fills out with the field as world holds it now, seen by player (1 or 2). Keeps out's
/// storage, so a decision every frame does not allocate.
void perceive(const World& world, int player, Perception& out);

}  // namespace cpu
