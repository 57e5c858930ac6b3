#pragma once
// How the starfield looks: each active star one pixel of the back buffer, in one of
// eight greys by its depth.

#include <cstdint>

struct BITMAP;
class Starfield;

/// The eight greys of the stars, index 0 black to 7 white, as the library's colours.
struct StarShades {
    int grey[8];
};

/// The greys, asked of the library: call once the colour depth and palette are in force.
StarShades makeStarShades();

/// Grey index of a star at depth z (16.16): 7 near, 0 far.
int starShade(std::int32_t z);

/// Plots every active star of field that is in the picture into bitmap.
void drawStars(BITMAP* bitmap, const Starfield& field, const StarShades& shades);
