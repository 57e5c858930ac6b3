#pragma once
// The computer's rules of thumb, each a plain function of what it sees: when it may
// spend a shot, how it keeps its distance, whether a shot is worth taking.

#include "cpu/aim.h"
#include "cpu/contacts.h"
#include "cpu/level.h"
#include "cpu/perception.h"

namespace cpu {

/// True when a shot fired now still leaves reserve energy, after this frame's thrust
/// keys (thrustKeys of them) have taken theirs. A shot that leaves 400 or more has no
/// cooldown; below that the ship waits, is held to half speed and turns slowly.
/// ship as its own update leaves it this frame.
bool energyAllowsShot(const ShipView& ship, int thrustKeys, int reserve);

/// The thrust that keeps the other ship between near and far (world units): closing in
/// when it is far and the ship faces it, backing off when it is close, and otherwise
/// holding the closing speed within holdSpeed: a ship under way runs into the debris
/// and shots on the field, and every contact costs. It closes in at approachSpeed at
/// most (units per frame). toFoe the short way to the other ship, foeVel its velocity.
Thrust keepRange(const ShipView& ship, Vec toFoe, Vec foeVel, double near, double far, double approachSpeed,
                 double holdSpeed);

/// Whether a shot with this outcome is one the level takes: it reaches within the
/// level's flight, strikes hard enough, and nothing heavy is in the way.
bool shotWorthTaking(const ShotPlan& shot, const LevelTuning& tuning);

/// Integrity a shot striking a ship at impactSpeed takes from it.
double shotDamage(double impactSpeed);

}  // namespace cpu
