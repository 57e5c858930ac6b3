#pragma once
// Contacts between circular bodies moving in straight lines during a frame: when they
// touch, the elastic exchange by mass, the spin change and the integrity loss.

#include <algorithm>
#include <cmath>

#include "world/object.h"

struct Vec2 {
    double x, y;
};

/// timeToContact() for circles that already overlap; never leads to a contact.
constexpr double CONTACT_OVERLAP = 666;
/// timeToContact() for paths that never reach touching distance.
constexpr double CONTACT_NEVER = 999;

/// Frames until the circles first touch (negative when that lies in the past), or
/// CONTACT_OVERLAP, or CONTACT_NEVER. Symmetric in its arguments.
double timeToContact(const CObject& first, const CObject& second);

/// A quick look that is true only for a pair that resolveContact() would leave alone
/// because timeToContact() cannot come out in [0, 1]: along x or along y the centres
/// are further apart than the sum of the radii plus one frame of relative motion, with
/// an eighth of that and one unit to spare. The margin is many orders of magnitude
/// above the rounding of timeToContact(), so the contact pass may skip such a pair
/// without asking its flags (which only answer), and every frame comes out the same,
/// only sooner.
inline bool apartThisFrame(const CObject& first, const CObject& second) {
    // The same sums and differences as timeToContact() forms.
    const double reach = second.radius + first.radius;
    const double gapX = std::fabs(second.x - first.x) - 1.125 * (reach + std::fabs(second.vx - first.vx));
    const double gapY = std::fabs(second.y - first.y) - 1.125 * (reach + std::fabs(second.vy - first.vy));
    // Where a coordinate is not a number, timeToContact() gives none either and the
    // pair is left alone, skipped here or not.
    return std::max(gapX, gapY) > 1;
}

/// The whole contact handling of one pair: when a touch lies within this frame, moves
/// both to it, bounces, spins, notifies, and raises an impact sound unless both are rocks.
void resolveContact(CObject& first, CObject& second);

/// Elastic exchange along the unit vector n (from second towards first), by mass.
void bounceElastic(CObject& first, CObject& second, Vec2 n);

/// Spin change of body from the other body's velocity w before the contact.
void impactSpin(CObject& body, Vec2 w, Vec2 n);

/// Integrity loss of body from its own change of velocity in a contact with other.
void applyDamage(CObject& body, const CObject& other, double dvx, double dvy);
