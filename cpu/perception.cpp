/*
 * Sorts the world's objects into own ship, other ship and rocks, copying each into a plain value
 * struct. perceive() makes the single pass; shipViewOf() builds on viewOf() for the part that
 * ships and rocks share. Objects of other kinds are passed over.
 */
#include "cpu/perception.h"

#include "entities/ship.h"
#include "world/world.h"

namespace cpu {

namespace {

BodyView viewOf(const CObject& o) {
    BodyView b;
    b.pos = {o.x, o.y};
    b.vel = {o.vx, o.vy};
    b.heading = o.heading;
    b.spin = o.spin;
    b.radius = o.radius;
    b.mass = o.mass;
    b.hp = o.hp;
    b.hpMax = o.hpMax;
    b.owner = o.owner;
    return b;
}

ShipView shipViewOf(const Ship& s) {
    ShipView v;
    static_cast<BodyView&>(v) = viewOf(s);
    v.energy = s.energy;
    v.cooldown = s.cooldown;
    v.thrusting = s.thrusting;
    return v;
}

}  // namespace

void perceive(const World& world, int player, Perception& out) {
    // self and foe keep their old values when no ship is found, so read them only behind these
    // flags.
    out.hasSelf = out.hasFoe = false;
    out.rocks.clear();
    for (const ObjectRef& object : world.objects) {
        const CObject& o = *object;
        if (o.kind == KIND_ROCK) {
            out.rocks.push_back(viewOf(o));
        } else if (o.kind == KIND_SHIP) {
            const auto* ship = dynamic_cast<const Ship*>(&o);
            if (!ship) continue;
            if (ship->owner == player) {
                out.self = shipViewOf(*ship);
                out.hasSelf = true;
            } else {
                // Another owner's ship counts as the foe; of several, the last in world order
                // stays.
                out.foe = shipViewOf(*ship);
                out.hasFoe = true;
            }
        }
    }
}

}  // namespace cpu
