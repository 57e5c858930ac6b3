#pragma once
// One frame of motion for a body: push under a soft speed limit, damping, move, turn.

class CObject;

/// Soft speed limit of motion, world units per frame (as its factor 1 / 4^2).
constexpr double MOTION_LIMIT_FACTOR = 0.0625;
/// Share of velocity and spin kept each frame.
constexpr double MOTION_DAMPING = 0.99;

/// Advances body by one frame in place: turns fx, fy into velocity, damps velocity and
/// spin, moves by the velocity and turns the heading by the spin. Clears the push.
void integrateMotion(CObject& body);
