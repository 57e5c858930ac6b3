/*
 * Splits a ship's loss among the rocks and ships touching it, which touchingBodies collects and
 * ownFireShare weighs.
 */
#include "tools/arena/own_fire.h"

#include <cmath>

#include "world/object.h"
#include "world/world.h"

double ownFireShare(double lost, double shipMass, const std::vector<Toucher>& touching) {
    // A blow costs the square root of the other body's radius times the change of
    // velocity, which the heavier body makes the larger.
    double all = 0, own = 0;
    for (const Toucher& t : touching) {
        const double weight = std::sqrt(t.radius) * 2 * t.mass / (t.mass + shipMass);
        all += weight;
        if (t.ownFire) own += weight;
    }
    // For a ship of mass 10 that lost 6, two bodies of mass 10 and radius 4 weigh 2 * 2 * 10 / 20
    // = 2 each; if one is own fire, the share is 6 * 2 / 4 = 3.
    return all > 0 ? lost * own / all : 0;
}

namespace {

// Brings a difference into [-size/2, size/2), the short way round: with size 100, 90 becomes -10.
double wrapped(double d, double size) {
    d = std::fmod(d, size);
    if (d >= size / 2) d -= size;
    if (d < -size / 2) d += size;
    return d;
}

}  // namespace

std::vector<Toucher> touchingBodies(const CObject& ship, const std::vector<const CObject*>& objects, double slack) {
    std::vector<Toucher> out;
    for (const CObject* o : objects) {
        if (o == &ship || !(o->kind == KIND_ROCK || o->kind == KIND_SHIP)) continue;
        const double dx = wrapped(o->x - ship.x, World::width);
        const double dy = wrapped(o->y - ship.y, World::height);
        if (std::sqrt(dx * dx + dy * dy) > ship.radius + o->radius + slack) continue;
        out.push_back({o->mass, o->radius, o->kind == KIND_ROCK && o->owner == ship.owner});
    }
    return out;
}
