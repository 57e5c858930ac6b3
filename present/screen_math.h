#pragma once
// The numbers the renderer hands to the library (sprite corner, angle and scale, pan,
// the debug overlay's marks), as plain functions of the camera and the object.

#include <cstdint>

#include "present/camera.h"

class CObject;

/// Where and how a sprite goes to rotate_scaled_sprite.
struct SpritePlacement {
    int x, y;             ///< top-left corner of the scaled sprite, pixels
    std::int32_t angle;   ///< 16.16, library units of 256 per turn
    std::int32_t scale;   ///< 16.16
};

/// The debug overlay's marks of one object, in pixels and library arc angles.
struct OverlayMarks {
    int px, py;                     ///< centre
    int radius;                     ///< collision circle
    std::int32_t arcFrom, arcTo;    ///< integrity arc, centred on the bottom
    int leadX, leadY;               ///< where the object will be in 10 frames
    int headX, headY;               ///< one unit inside the rim, facing
};

/// True when a centre lies in the picture, tested on the unrounded values.
bool inPicture(ScreenPoint p);

/// Pan of a sound at screen point p: 0 at the left edge, 254 at the right.
int panAt(ScreenPoint p);

/// A ship's sprite of sw x sh pixels: one sprite pixel per world unit.
SpritePlacement shipSpritePlacement(const Camera& camera, const CObject& ship, int sw, int sh);

/// A rock's or explosion's sprite, scaled by k (radius / 7 or radius / 12); it turns
/// the other way from a ship's.
SpritePlacement bodySpritePlacement(const Camera& camera, const CObject& body, int sw, int sh, double k);

/// The overlay's marks for an object (whose radius must be positive).
OverlayMarks overlayMarks(const Camera& camera, const CObject& object);
