#pragma once
// The geometry of the wrapping field as the computer player sees it: offsets that take
// the short way across the edges, angle differences that turn the short way, and how
// far a body coasts while motion damps it by 1 % a frame.

#include <cmath>

#include "physics/motion.h"
#include "physics/rounded_trig.h"
#include "world/world.h"

namespace cpu {

/// A plain 2-D vector, world units (or units per frame).
struct Vec {
    double x = 0, y = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
/// z of the cross product: positive when b lies counter-clockwise of a.
inline double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
inline double length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }
/// Unit vector at angle radians.
inline Vec unit(double angle) {
    const SinCos u = sinCosRounded(angle);
    return {u.cos, u.sin};
}
/// Angle of a, radians in (-pi, pi].
inline double angleOf(Vec a) { return atan2Rounded(a.y, a.x); }

constexpr double FIELD_WIDTH = World::width;    ///< world units
constexpr double FIELD_HEIGHT = World::height;  ///< world units

/// d brought into [-size / 2, size / 2): the short way along one wrapping axis.
double wrapDelta(double d, double size);

/// The offset from a to b the short way round the wrapping field.
Vec shortestOffset(Vec from, Vec to);

/// How far heading must turn to face target, radians in (-pi, pi]: positive means the
/// short way is towards larger angles (the left key).
double turnNeeded(double heading, double target);

/// Share of its velocity a body keeps each frame.
constexpr double DAMPING = MOTION_DAMPING;

/// Longest flight the computer plans for, frames.
constexpr int MAX_PLAN_FRAMES = 160;

/// Distance covered in n frames by a coasting body, in units of its first frame's
/// velocity: 1 + 0.99 + ... + 0.99^(n-1). n from 0 to MAX_PLAN_FRAMES.
double coastTravel(int n);

/// 0.99^n, the share of a coasting body's velocity left after n frames.
double coastShare(int n);

/// Frames a coasting body needs to cover distance when its first frame covers speed,
/// or -1 when it never gets there within maxFrames (at most MAX_PLAN_FRAMES).
int framesToCover(double distance, double speed, int maxFrames);

}  // namespace cpu
