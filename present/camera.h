#pragma once
// Which rectangle of the world the picture shows: the whole world aimed between two
// live ships, a half-size view on a lone survivor, frozen when none is left.

#include "world/object.h"

struct ScreenPoint {
    double x, y;  ///< back-buffer pixels, neither rounded nor clipped
};

class Camera {
public:
    /// outScale is the height in pixels that the view's height fills (480). Frames the
    /// ships once before returning.
    Camera(double outScale, ObjectWeak ship1, ObjectWeak ship2);

    double cx, cy;        ///< view centre, world units
    double viewW, viewH;  ///< view size, world units
    double outScale;      ///< pixels that viewH fills
    ObjectWeak ship1, ship2;

    /// Moves and resizes the view a step towards the target the live ships give.
    void followShips();
    /// Pushes the view back inside the world rectangle, x then y.
    void clampToWorld();
    /// World point to back-buffer pixels: one scale outScale / viewH, y turned over.
    ScreenPoint worldToScreen(double x, double y) const;
};

/// A tenth of the way from current to target, at least one unit; lands within one unit.
double approach(double current, double target);
