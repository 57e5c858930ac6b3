/*
 * Narrows a pair by collision flags and then contact time, bounces it, and reports impacts as
 * differences from the velocities touchAndBounce() returns.
 */
#include "world/contact_rules.h"

#include "physics/contact.h"
#include "world/object.h"

void resolveContact(World& world, CObject& first, CObject& second) {
    if (second.collisionFlags(first) == 0 && first.collisionFlags(second) == 0) return;

    const double t = timeToContact(first, second);
    // Negated so that a NaN time leaves here too; exactly 0 and 1 still count.
    if (!(t >= 0 && t <= 1)) return;

    const bool secondBounces = second.collisionFlags(first) & CONTACT_BOUNCE;
    const bool firstBounces = first.collisionFlags(second) & CONTACT_BOUNCE;
    const VelocitiesBefore u = touchAndBounce(first, second, t, firstBounces, secondBounces);

    // Each side's own change of velocity; first's is taken after second has reacted.
    const bool secondNotified = second.collisionFlags(first) & CONTACT_NOTIFY;
    // Asked before second.onImpact() runs, so second's reaction cannot change whether first is
    // told.
    const bool firstNotified = first.collisionFlags(second) & CONTACT_NOTIFY;
    if (secondNotified) second.onImpact(world, first, second.vx - u.second.x, second.vy - u.second.y);
    if (firstNotified) first.onImpact(world, second, first.vx - u.first.x, first.vy - u.first.y);

    first.contactSound(world, second);
}
