#pragma once
// Contacts between circular bodies moving in straight lines during a frame: when they
// touch, the elastic exchange by mass, the spin change and the integrity loss.

class CObject;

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

/// The whole contact handling of one pair: when a touch lies within this frame, moves
/// both to it, bounces, spins, notifies, and raises an impact sound unless both are rocks.
void resolveContact(CObject& first, CObject& second);

/// Elastic exchange along the unit vector n (from second towards first), by mass.
void bounceElastic(CObject& first, CObject& second, Vec2 n);

/// Spin change of body from the other body's velocity w before the contact.
void impactSpin(CObject& body, Vec2 w, Vec2 n);

/// Integrity loss of body from its own change of velocity in a contact with other.
void applyDamage(CObject& body, const CObject& other, double dvx, double dvy);
