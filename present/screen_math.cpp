#include "present/screen_math.h"

#include <allegro.h>

#include <cmath>

#include "entities/picture_size.h"
#include "physics/rounded_trig.h"
#include "physics/truncated_int.h"
#include "world/object.h"

namespace {

// Library angle units (256 a turn) as 16.16.
fixed fixedAngle(double units) { return itofix(truncatedInt(units, -FIXED_WHOLE_LIMIT, FIXED_WHOLE_LIMIT)); }

// ftofix holds finite and infinite values to its range itself; only a value that is not
// a number would reach its cast.
fixed fixedScale(double scale) { return ftofix(scale == scale ? scale : 0.0); }

}  // namespace

int screenInt(double v) { return truncatedInt(v, -SCREEN_COORD_LIMIT, SCREEN_COORD_LIMIT); }

bool inPicture(ScreenPoint p) { return p.x >= 0 && p.x < PICTURE_WIDTH && p.y >= 0 && p.y < PICTURE_HEIGHT; }

int panAt(ScreenPoint p) { return truncatedInt((p.x * 255) / PICTURE_WIDTH, 0, 255); }

SpritePlacement shipSpritePlacement(const Camera& camera, const CObject& ship, int sw, int sh) {
    const ScreenPoint corner = camera.worldToScreen(ship.x - sw / 2, ship.y + sh / 2);
    return SpritePlacement{screenInt(corner.x), screenInt(corner.y), fixedAngle(((-ship.heading) * 128) / PI),
                           fixedScale(static_cast<double>(PICTURE_WIDTH) / camera.viewW)};
}

SpritePlacement bodySpritePlacement(const Camera& camera, const CObject& body, int sw, int sh, double k) {
    const ScreenPoint corner = camera.worldToScreen(body.x - k * (sw / 2), body.y + k * (sh / 2));
    return SpritePlacement{screenInt(corner.x), screenInt(corner.y), fixedAngle((body.heading * 128) / PI),
                           fixedScale((PICTURE_WIDTH * k) / camera.viewW)};
}

OverlayMarks overlayMarks(const Camera& camera, const CObject& object) {
    const ScreenPoint p = camera.worldToScreen(object.x, object.y);
    const ScreenPoint lead = camera.worldToScreen(object.x + 10 * object.vx, object.y + 10 * object.vy);
    const SinCos facing = sinCosRounded(object.heading);
    const ScreenPoint head = camera.worldToScreen(object.x + (object.radius - 1) * facing.cos,
                                                  object.y + (object.radius - 1) * facing.sin);
    // Half the arc in library units: 127 at full integrity, so the arc nearly closes.
    // Held so that both ends of the arc stay within the fixed point's whole numbers.
    const int b = truncatedInt(((object.hp * 255.0) / object.hpMax) * 0.5, 64 - FIXED_WHOLE_LIMIT,
                               FIXED_WHOLE_LIMIT - 64);
    return OverlayMarks{screenInt(p.x),
                        screenInt(p.y),
                        screenInt((object.radius * camera.outScale) / camera.viewH),
                        itofix(-64 - b),
                        itofix(b - 64),
                        screenInt(lead.x),
                        screenInt(lead.y),
                        screenInt(head.x),
                        screenInt(head.y)};
}
