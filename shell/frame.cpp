#include "shell/frame.h"

#include <allegro.h>

#include "entities/keys.h"
#include "present/picture_size.h"
#include "shell/globals.h"
#include "shell/hud.h"
#include "world/world.h"

Session startSession() {
    const int colour1 = makecol(97, 207, 207);
    const int colour2 = makecol(97, 255, 190);
    return Session{setUpMatch(), colour1, colour2};
}

namespace {

/// Flips the overlay on the frame in which a release of Backspace is seen.
void toggleDebugOverlay(Session& session) {
    if (!keyHeld(KEY_BACKSPACE) && session.previousBackspace) debugOverlay = !debugOverlay;
    session.previousBackspace = keyHeld(KEY_BACKSPACE);
}

}  // namespace

void runFrame(Session& session, const FrameOutput& output) {
    toggleDebugOverlay(session);
    theWorld.stepWorld();
    session.match.camera.followShips();

    clear_bitmap(backBuffer);
    const int bw = backBuffer->w;
    drawShipBars(backBuffer, session.match.ship1, hudStrip1, 10, 25, 30, session.gaugeColour1);
    drawShipBars(backBuffer, session.match.ship2, hudStrip2, bw - 20, bw - 27, bw - 22, session.gaugeColour2);
    drawWorld(theWorld, session.match.camera, Canvas{backBuffer, output.sound, output.spritesDrawn});

    if (output.waitForRetrace) vsync();
    if (output.window) presentFrame(session, output.window);
}

void presentFrame(const Session& session, BITMAP* window) {
    acquire_bitmap(window);
    stretch_blit(backBuffer, window, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, 0, 0, window->w, window->h);
    const std::shared_ptr<Ship> shown = session.match.ship2.lock();
    if (shown) {
        const std::shared_ptr<Ship> other = session.match.ship1.lock();
        drawTelemetry(window, *shown, other.get());
    }
    release_bitmap(window);
}
