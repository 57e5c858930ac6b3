#pragma once
// The game's rules of one contact: who takes contacts with whom, who bounces, who is
// told, in which order, and what sound it leaves. Physics moves and bounces the bodies;
// the objects decide what a contact costs them and what it spawns.

class CObject;
class World;

/// The whole contact handling of one pair in world: when a touch lies within this frame,
/// moves both to it and bounces them, hands the contact to second and then to first
/// (those whose flags ask for it), and then lets first raise the contact's sound. The
/// contact pass passes the later object of the pair as first.
void resolveContact(World& world, CObject& first, CObject& second);
