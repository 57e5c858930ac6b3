#pragma once
// A plain circular body: what motion and contacts work on. The game's objects are
// bodies with rules of their own on top; physics knows nothing of those rules.

/// Two doubles: a velocity, a unit normal.
struct Vec2 {
    double x, y;
};

/// The smallest positive normal double: keeps atan2 and the soft limits away from 0.
constexpr double TINY = 2.2250738585072014e-308;

/// A circle that moves in a straight line during a frame and turns by its spin.
struct Body {
    double x = 0, y = 0;    ///< centre, world units (y up)
    double vx = 0, vy = 0;  ///< velocity, world units per frame
    double fx = 0, fy = 0;  ///< push gathered for the next motion step
    double mass = 0;        ///< positive
    double heading = 0;     ///< facing, radians in [0, 2 pi)
    double radius = 0;      ///< world units
    double spin = 0;        ///< radians per frame
};
