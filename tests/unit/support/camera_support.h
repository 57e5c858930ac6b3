#pragma once
// A camera for the presentation's tests.

#include "present/camera.h"

/// A camera showing w x h world units around (cx, cy) in a 480-pixel-high picture,
/// following no ship.
inline Camera viewOn(double cx, double cy, double w, double h) {
    Camera camera(480, ObjectWeak(), ObjectWeak());
    camera.cx = cx;
    camera.cy = cy;
    camera.viewW = w;
    camera.viewH = h;
    return camera;
}
