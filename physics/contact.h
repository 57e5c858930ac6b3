#pragma once
// Contacts between circular bodies moving in straight lines during a frame: when they
// touch, the elastic exchange by mass, the spin change and the size of the blow. What a
// contact costs a game object and what it leaves behind are the world's and the
// objects' business, not this file's.

#include <algorithm>
#include <cmath>

#include "physics/body.h"

/// timeToContact() for circles that already overlap; never leads to a contact.
constexpr double CONTACT_OVERLAP = 666;
/// timeToContact() for paths that never reach touching distance.
constexpr double CONTACT_NEVER = 999;

/// Frames until the circles first touch (negative when that lies in the past), or
/// CONTACT_OVERLAP, or CONTACT_NEVER. Symmetric in its arguments.
double timeToContact(const Body& first, const Body& second);

/// True exactly when timeToContact(first, second) lies in [0, 1]: the same operations
/// on the same numbers, but every one of them done and the answer put together without
/// a branch, for a caller that asks this of many pairs whose answers it cannot guess.
bool contactInFrame(const Body& first, const Body& second);

/// Coordinate and velocity differences and a reach adding up to no more than this
/// (2^24 world units) keep the rounding of timeToContact() below the quick look's
/// margin; from about 2^26 on it can put a pair in [0, 1] that the quick look would
/// call apart.
constexpr double QUICK_LOOK_LIMIT = 16777216;

/// A quick look that is true only for a pair that timeToContact() cannot put in [0, 1]:
/// along x or along y the centres are further apart than the reach (the sum of the
/// radii, taken whatever its sign) plus one frame of relative motion, with an eighth of
/// that and one unit to spare. The margin is many orders of magnitude above the
/// rounding of timeToContact() while the differences stay within QUICK_LOOK_LIMIT, so
/// a contact pass may skip such a pair without asking anything more of it, and every
/// frame comes out the same, only sooner. Beyond that limit, and where a number is not
/// finite, it says false and leaves the pair to timeToContact().
inline bool apartThisFrame(const Body& first, const Body& second) {
    // The same sums and differences as timeToContact() forms; that squares the reach,
    // so only its size counts there too.
    const double reach = std::fabs(second.radius + first.radius);
    const double dx = std::fabs(second.x - first.x);
    const double dy = std::fabs(second.y - first.y);
    const double dvx = std::fabs(second.vx - first.vx);
    const double dvy = std::fabs(second.vy - first.vy);
    // One sum holds every part to the limit at the cost of a single comparison.
    if (!(dx + dy + dvx + dvy + reach <= QUICK_LOOK_LIMIT)) return false;
    const double gapX = dx - 1.125 * (reach + dvx);
    const double gapY = dy - 1.125 * (reach + dvy);
    return std::max(gapX, gapY) > 1;
}

/// The velocities of a pair before their contact was resolved.
struct VelocitiesBefore {
    Vec2 first, second;
};

/// Moves both bodies t frames on, to the moment of touching, and exchanges their
/// velocities along the line of centres (head-on along their relative motion where the
/// centres meet at one point, so momentum and energy are kept there too); a body that
/// takes the bounce has its spin changed, one that does not gets its old velocity back.
/// Returns the old velocities.
VelocitiesBefore touchAndBounce(Body& first, Body& second, double t, bool firstBounces, bool secondBounces);

/// Elastic exchange along the unit vector n (from second towards first), by mass.
void bounceElastic(Body& first, Body& second, Vec2 n);

/// Spin change of body from the other body's velocity w before the contact.
void impactSpin(Body& body, Vec2 w, Vec2 n);

/// The blow a body takes in a contact with other from its own change of velocity
/// (dvx, dvy): sqrt(other's radius) * |dv|, in points of integrity.
double contactDamage(const Body& other, double dvx, double dvy);
