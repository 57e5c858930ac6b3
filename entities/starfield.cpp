/*
 * Moves the background stars towards the viewer and projects each to a pixel by dividing its
 * offset by its depth. A depth of 1.0 or less asks for a new place, which serves new stars, stars
 * that left the picture and stars that came too close. The places come from the generator the
 * rocks also draw on, so a changed number or order of draws here changes the match.
 */
#include "entities/starfield.h"

#include <allegro.h>

#include "entities/picture_size.h"
#include "world/field_visitor.h"
#include "world/world.h"

namespace {
constexpr int ACTIVATION_TICKS = 32;   // one more star every 33 updates
constexpr fixed RESPAWN_DEPTH = 65536;  // 1.0
constexpr fixed DEPTH_STEP = 4096;      // 1/16 per update
}  // namespace

Starfield::Starfield(World& world) : CObject(world, nullptr, KIND_STARFIELD), activeStars(0), spawnTicks(0) {
    for (Star& star : stars) star = Star{0, 0, 0, -1, -1};
}

ObjectRef Starfield::clone() const { return std::make_shared<Starfield>(*this); }

void Starfield::visitFields(FieldVisitor& v) {
    CObject::visitFields(v);
    v.field("activeStars", activeStars);
    v.field("spawnTicks", spawnTicks);
    for (Star& star : stars) {
        v.hidden("star.x", star.x);
        v.hidden("star.y", star.y);
        v.hidden("star.z", star.z);
        v.hidden("star.sx", star.sx);
        v.hidden("star.sy", star.sy);
    }
}

bool Starfield::update(World& world) {
    for (int i = 0; i < activeStars; ++i) {
        Star& star = stars[i];
        if (star.z <= RESPAWN_DEPTH) {
            // Draw order matters: angle, distance, depth.
            const int angle = world.gameRand() & 255;
            const int distance = STARFIELD_SCREEN_WIDTH * ((world.gameRand() & 3) + 1);
            star.x = fixmul(fixcos(itofix(angle)), itofix(distance));
            star.y = fixmul(fixsin(itofix(angle)), itofix(distance));
            // Depth is 32 to 63 and distance at most 3200, so a new star appears within 100 pixels
            // of the centre.
            star.z = itofix((world.gameRand() & 31) + 32);
        }
        // At angle 0, distance 800 and depth 40 the offset is 20 pixels, so px is 340.
        const int px = (fixdiv(star.x, star.z) >> 16) + PICTURE_WIDTH / 2;
        const int py = (fixdiv(star.y, star.z) >> 16) + PICTURE_HEIGHT / 2;
        if (px >= 0 && px < PICTURE_WIDTH && py >= 0 && py < PICTURE_HEIGHT) {
            star.sx = px;
            star.sy = py;
            star.z -= DEPTH_STEP;
        } else {  // left the picture: respawn next update
            star.sx = star.sy = -1;
            star.z = 0;
        }
    }
    if (activeStars < STAR_COUNT) {
        const int ticks = spawnTicks;
        spawnTicks = ticks + 1;
        // ticks is the count before this update, so it runs from 0 to 32 and the 33rd update adds
        // the star.
        if (ticks >= ACTIVATION_TICKS) {
            spawnTicks = 0;
            ++activeStars;
        }
    }
    return false;
}
