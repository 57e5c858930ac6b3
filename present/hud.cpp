#include "present/hud.h"

#include <allegro.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "data/entry_layout.h"
#include "entities/ship.h"
#include "physics/contact.h"
#include "physics/rounded_trig.h"
#include "physics/truncated_int.h"

namespace {
constexpr int GAUGE_HEIGHT = 50;  // pixels at full energy

// A drifting ship's time to contact can run to hundreds of digits, so the text is
// sized to the number rather than to a buffer.
std::string formatted(const char* format, double value) {
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, value);
    text.pop_back();
    return text;
}
}  // namespace

int gaugeTop(int baseRow, int energy) {
    return truncatedInt(baseRow - energy / 1000.0 * GAUGE_HEIGHT);
}

void drawShipBars(BITMAP* bitmap, const std::weak_ptr<Ship>& handle, BITMAP* rung, int ladderX, int gaugeLeftX,
                  int gaugeRightX, int gaugeColour) {
    const std::shared_ptr<Ship> ship = handle.lock();
    if (!ship) return;
    const int bh = bitmap->h;
    // One rung per point of integrity, two rows apart, the lowest at bh - 3.
    for (int n = ship->hp; n >= 1; --n) blit(rung, bitmap, 0, 0, ladderX, bh - 2 * n - 1, RUNG_WIDTH, 1);
    if (ship->energy > 0) {
        rectfill(bitmap, gaugeLeftX, bh - 2, gaugeRightX, gaugeTop(bh - 2, ship->energy), gaugeColour);
    }
}

std::vector<TelemetryLine> telemetryLines(const Ship& shown, const CObject* other) {
    double course = atan2Rounded(shown.vy, shown.vx + TINY);
    if (course < 0) course += TWO_PI;
    std::vector<TelemetryLine> lines = {
        {10, formatted("     x:% 010.5f", shown.x), false},
        {20, formatted("     y:% 010.5f", shown.y), false},
        {40, formatted("     b:% 010.5f", shown.heading), false},
        {50, formatted("     w:% 010.5f", shown.spin), false},
        {60, formatted("     H:% 010.5f", course), false},
        {80, formatted(" speed:% 010.5f", std::sqrt(shown.vx * shown.vx + shown.vy * shown.vy)), false},
    };
    if (other) lines.push_back({90, formatted("   TtC:% 010.5f", timeToContact(*other, shown)), true});
    return lines;
}

void drawTelemetry(BITMAP* bitmap, const Ship& shown, const CObject* other) {
    const int blue = makecol(0, 0, 255);
    const int red = makecol(255, 0, 0);
    for (const TelemetryLine& line : telemetryLines(shown, other)) {
        // textout_ex, not textprintf_ex: the latter formats into a buffer of its own and
        // cuts what does not fit.
        textout_ex(bitmap, font, line.text.c_str(), 0, line.y, line.warning ? red : blue, -1);
    }
}
