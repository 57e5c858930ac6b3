#pragma once
// The background: up to 128 stars streaming out of the picture's centre, in the
// library's 16.16 fixed point. Lives in back-buffer pixels, not in the world.

#include <cstdint>

#include "world/object.h"

struct BITMAP;

struct Star {
    std::int32_t x, y;  ///< offset from the view axis, 16.16
    std::int32_t z;     ///< depth, 16.16; 0 asks for a respawn
    int sx, sy;         ///< pixel in the back buffer, or -1
};

constexpr int STAR_COUNT = 128;

class Starfield : public CObject {
public:
    /// Needs the colour depth and palette in force: it asks the library for its greys.
    Starfield();

    int activeStars;   ///< stars in use, from the start of stars
    int spawnTicks;    ///< updates counted towards the next activation, 0 ... 32
    int shades[8];     ///< greys from black (0) to white (7)
    Star stars[STAR_COUNT];

    bool update() override;
    /// Plots every active star into bitmap.
    void drawStars(BITMAP* bitmap) const;
};

/// Grey index of a star at depth z (16.16): 7 near, 0 far.
int starShade(std::int32_t z);
