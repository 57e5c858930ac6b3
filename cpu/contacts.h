#pragma once
// Contacts the computer sees coming: where its ship will be over the next frames for
// each way of holding the thrust keys, what it will touch, and what that costs. Every
// hard contact costs integrity in proportion to the other body's size and the speed
// of the blow, so meeting the big rock head-on is ruinous and a slow shot cheap.

#include "cpu/perception.h"

namespace cpu {

/// How the thrust keys are held over the frames looked at.
enum class Thrust { None, Forward, Reverse };

/// Frames a way of thrusting is held when it is judged, and flown when it is chosen.
constexpr int DODGE_FRAMES = 8;

/// Integrity the ship is expected to lose in contacts over the next horizon frames
/// when it holds thrust for a short burst and keeps its spin. A blow with the other ship counts only as
/// far as it costs this ship more than that one (each loses the same, so it is the
/// weaker that pays). ship as its own update leaves it this frame.
double contactCost(const ShipView& ship, Thrust thrust, const Perception& seen, int horizon);

/// The thrust to hold: preferred, unless another way saves more than margin integrity.
Thrust avoidContacts(const ShipView& ship, Thrust preferred, const Perception& seen, int horizon, double margin);

}  // namespace cpu
