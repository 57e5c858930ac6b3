#pragma once
// The numbers the renderer hands to the library (sprite corner, angle and scale, pan,
// the debug overlay's marks), as plain functions of the camera and the object.

#include <cstdint>

#include "present/camera.h"

class CObject;

/// Every pixel position handed to the library is held to +/- this many pixels. The
/// library keeps positions in 16.16 fixed point and multiplies two differences of them
/// when it clips a line; within this both stay inside an int. What play can reach lies
/// within a few thousand pixels of the picture.
constexpr int SCREEN_COORD_LIMIT = 16383;
/// Largest whole number the library's 16.16 fixed point holds: angles and arcs are
/// held to +/- this before they become fixed point.
constexpr int FIXED_WHOLE_LIMIT = 32767;

/// v truncated to a pixel position within +/- SCREEN_COORD_LIMIT (0 when not a number).
int screenInt(double v);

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

/// Pan of a sound at screen point p: 0 at the left edge, 254 at the right; held to
/// 0 ... 255 beyond the picture, 0 when not a number.
int panAt(ScreenPoint p);

/// A ship's sprite of sw x sh pixels: one sprite pixel per world unit.
SpritePlacement shipSpritePlacement(const Camera& camera, const CObject& ship, int sw, int sh);

/// A rock's or explosion's sprite, scaled by k (radius / 7 or radius / 12); it turns
/// the other way from a ship's.
SpritePlacement bodySpritePlacement(const Camera& camera, const CObject& body, int sw, int sh, double k);

/// The overlay's marks for an object (whose radius must be positive).
OverlayMarks overlayMarks(const Camera& camera, const CObject& object);
