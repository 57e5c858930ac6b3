#include "present/screen_math.h"

#include <allegro.h>

#include <cmath>

#include "entities/picture_size.h"
#include "world/object.h"

bool inPicture(ScreenPoint p) { return p.x >= 0 && p.x < PICTURE_WIDTH && p.y >= 0 && p.y < PICTURE_HEIGHT; }

int panAt(ScreenPoint p) { return static_cast<int>((p.x * 255) / PICTURE_WIDTH); }

SpritePlacement shipSpritePlacement(const Camera& camera, const CObject& ship, int sw, int sh) {
    const ScreenPoint corner = camera.worldToScreen(ship.x - sw / 2, ship.y + sh / 2);
    return SpritePlacement{static_cast<int>(corner.x), static_cast<int>(corner.y),
                           itofix(static_cast<int>(((-ship.heading) * 128) / PI)),
                           ftofix(static_cast<double>(PICTURE_WIDTH) / camera.viewW)};
}

SpritePlacement bodySpritePlacement(const Camera& camera, const CObject& body, int sw, int sh, double k) {
    const ScreenPoint corner = camera.worldToScreen(body.x - k * (sw / 2), body.y + k * (sh / 2));
    return SpritePlacement{static_cast<int>(corner.x), static_cast<int>(corner.y),
                           itofix(static_cast<int>((body.heading * 128) / PI)),
                           ftofix((PICTURE_WIDTH * k) / camera.viewW)};
}

OverlayMarks overlayMarks(const Camera& camera, const CObject& object) {
    const ScreenPoint p = camera.worldToScreen(object.x, object.y);
    const ScreenPoint lead = camera.worldToScreen(object.x + 10 * object.vx, object.y + 10 * object.vy);
    const ScreenPoint head = camera.worldToScreen(object.x + (object.radius - 1) * std::cos(object.heading),
                                                  object.y + (object.radius - 1) * std::sin(object.heading));
    // Half the arc in library units: 127 at full integrity, so the arc nearly closes.
    const int b = static_cast<int>(((object.hp * 255.0) / object.hpMax) * 0.5);
    return OverlayMarks{static_cast<int>(p.x),
                        static_cast<int>(p.y),
                        static_cast<int>((object.radius * camera.outScale) / camera.viewH),
                        itofix(-64 - b),
                        itofix(b - 64),
                        static_cast<int>(lead.x),
                        static_cast<int>(lead.y),
                        static_cast<int>(head.x),
                        static_cast<int>(head.y)};
}
