/*
 * Turns star depth into one of eight prepared greys and plots it.
 */
#include "present/stars.h"

#include <allegro.h>

#include <algorithm>

#include "entities/starfield.h"

StarShades makeStarShades() {
    StarShades shades;
    for (int k = 0; k < 8; ++k) {
        // Multiplying before dividing keeps the steps even: k = 1 gives 36, k = 7 exactly 255.
        const int v = 255 * k / 7;
        shades.grey[k] = makecol(v, v, v);
    }
    return shades;
}

// Each 4 whole units of depth darken one step: 10.0 gives 7 - 2 = 5.
int starShade(std::int32_t z) { return std::clamp(7 - (z >> 18), 0, 7); }

void drawStars(BITMAP* bitmap, const Starfield& field, const StarShades& shades) {
    for (int i = 0; i < field.activeStars; ++i) {
        const Star& star = field.stars[i];
        if (star.sx < 0) continue;  // not in the picture this frame
        putpixel(bitmap, star.sx, star.sy, shades.grey[starShade(star.z)]);
    }
}
