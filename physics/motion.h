#pragma once
// One frame of motion for a body: push under a soft speed limit, damping, move, turn.

struct Body;

/// Soft speed limit of motion, world units per frame: a push that would raise the speed
/// is scaled by sqrt(1 - |v|^2 / 4^2).
constexpr double MOTION_SPEED_LIMIT = 4;
/// 1 / MOTION_SPEED_LIMIT^2, the factor the limit multiplies |v|^2 by. 1/16 is exact in
/// binary, so |v|^2 times it is the same double as |v|^2 / 16.
constexpr double MOTION_LIMIT_FACTOR = 1 / (MOTION_SPEED_LIMIT * MOTION_SPEED_LIMIT);
static_assert(MOTION_LIMIT_FACTOR == 0.0625, "the motion limit factor must be exactly 1/16");
/// Share of velocity and spin kept each frame.
constexpr double MOTION_DAMPING = 0.99;

/// Advances body by one frame in place: turns fx, fy into velocity, damps velocity and
/// spin, moves by the velocity and turns the heading by the spin. Clears the push.
void integrateMotion(Body& body);
