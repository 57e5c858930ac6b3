/*
 * Walks the world's objects in list order, so later ones cover earlier ones, and picks sprite,
 * stars or sound by kind. Positions, angles and scales come from the screen_math functions; this
 * code passes them to the library. The sound, sprite list and overlay in RenderTarget are each
 * optional.
 */
#include "present/renderer.h"

#include <allegro.h>

#include "data/entries.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "entities/starfield.h"
#include "present/audio_cues.h"
#include "present/screen_math.h"
#include "present/stars.h"
#include "world/world.h"

namespace {

void drawSprite(const RenderTarget& target, const char* name, BITMAP* sprite, const SpritePlacement& at) {
    // Recorded before drawing, with the same fixed-point numbers that the library receives.
    if (target.spritesDrawn) target.spritesDrawn->push_back(SpriteDrawn{name, at.x, at.y, at.angle, at.scale});
    rotate_scaled_sprite(target.bitmap, sprite, at.x, at.y, at.angle, at.scale);
}

// spriteRadius is the radius in world units that the sprite shows unscaled: a rock (7) of radius
// 14 gets k = 2 and is drawn twice as large.
void drawBody(const Camera& camera, const RenderTarget& target, const CObject& body, const char* name,
              BITMAP* sprite, double spriteRadius) {
    const double k = body.radius / spriteRadius;
    drawSprite(target, name, sprite, bodySpritePlacement(camera, body, sprite->w, sprite->h, k));
}

struct OverlayColours {
    int white, red, green, blue;
};

void drawOverlay(const Camera& camera, BITMAP* bitmap, const CObject& object, const OverlayColours& colour) {
    const OverlayMarks m = overlayMarks(camera, object);
    circle(bitmap, m.px, m.py, m.radius, colour.red);
    // Laid over the red circle, so red remains where integrity is lost. At half integrity b is 63
    // and the arc runs from -127 to -1, the lower half.
    arc(bitmap, m.px, m.py, m.arcFrom, m.arcTo, m.radius, colour.green);
    line(bitmap, m.px, m.py, m.leadX, m.leadY, colour.blue);
    circle(bitmap, m.headX, m.headY, 1, colour.white);
    circle(bitmap, m.px, m.py, 1, colour.white);
}

}  // namespace

void drawWorld(const World& world, Camera camera, const RenderTarget& target) {
    for (const ObjectRef& object : world.objects) drawObject(camera, world, target, *object);
}

void drawObject(const Camera& camera, const World&, const RenderTarget& target, const CObject& object) {
    // The overlay's colours, asked of the library for every object.
    const OverlayColours colour{makecol(255, 255, 255), makecol(255, 0, 0), makecol(0, 255, 0),
                                makecol(0, 0, 255)};
    const ScreenPoint p = camera.worldToScreen(object.x, object.y);
    // An object centred outside the picture is skipped whole, with its sound and overlay; the
    // starfield is drawn wherever its own position lies.
    if (!inPicture(p) && object.kind != KIND_STARFIELD) return;
    const int pan = panAt(p);

    switch (object.kind) {
        case KIND_SHIP: {
            const Ship& ship = static_cast<const Ship&>(object);
            if (target.sound) updateEngineVoice(*target.sound, ship, pan);
            BITMAP* sprite = ship.owner == 1 ? shipSprite1 : shipSprite2;
            // Without a sprite the ship still sounds its engine and can get its overlay.
            if (sprite) {
                drawSprite(target, ship.owner == 1 ? "ship1" : "ship2", sprite,
                           shipSpritePlacement(camera, ship, sprite->w, sprite->h));
            }
            break;
        }
        case KIND_ROCK:
            drawBody(camera, target, object, "rock", rockSprite, 7);
            break;
        case KIND_EXPLOSION:
            drawBody(camera, target, object, "explosion", explosionSprite, 12);
            break;
        case KIND_SOUND:
            if (target.sound) playCue(*target.sound, static_cast<const Sound&>(object), pan);
            break;
        case KIND_STARFIELD:
            drawStars(target.bitmap, static_cast<const Starfield&>(object), target.starShades);
            break;
        default:
            break;
    }

    // overlayMarks needs a positive radius, so objects without one get no marks.
    if (target.overlay && object.radius > 0) drawOverlay(camera, target.bitmap, object, colour);
}
