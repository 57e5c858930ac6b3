#include "shell/frame.h"

#include <allegro.h>

#include "data/entries.h"
#include "entities/picture_size.h"
#include "present/picture_surface.h"
#include "shell/globals.h"
#include "present/hud.h"

void runFrame(Session& session, const FrameInput& input, const FrameOutput& output) {
    session.match.step(input);                         // overlay, world, camera, wrap
    drawFrame(session, frameCanvas(session, output));  // clear, bars, world with its sounds
    presentFrame(session, output);                     // retrace, stretch, telemetry
}

Canvas frameCanvas(const Session& session, const FrameOutput& output) {
    return Canvas{backBuffer, output.sound, output.spritesDrawn, session.match.debugOverlay, session.starShades};
}

void drawFrame(const Session& session, const Canvas& canvas) {
    clearPicture();
    drawBars(session);
    drawMatchWorld(session, canvas);
}

void clearPicture() { clear_bitmap(backBuffer); }

void drawBars(const Session& session) {
    const int bw = backBuffer->w;
    drawShipBars(backBuffer, session.match.ship1, hudStrip1, 10, 25, 30, session.gaugeColour1);
    drawShipBars(backBuffer, session.match.ship2, hudStrip2, bw - 20, bw - 27, bw - 22, session.gaugeColour2);
}

void drawMatchWorld(const Session& session, const Canvas& canvas) {
    // The renderer draws through a copy of the camera.
    drawWorld(session.match.world, session.match.camera, canvas);
}

void presentFrame(const Session& session, const FrameOutput& output) {
    if (output.waitForRetrace) vsync();
    if (!output.window) return;
    acquire_bitmap(output.window);
    stretchPicture(output.window);
    printTelemetry(session, output.window);
    release_bitmap(output.window);
    if (output.enlarged) output.enlarged->show();
}

void stretchPicture(BITMAP* window) {
    stretch_blit(backBuffer, window, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, 0, 0, window->w, window->h);
}

void printTelemetry(const Session& session, BITMAP* window) {
    const std::shared_ptr<Ship> shown = session.match.ship2.lock();
    if (!shown) return;
    const std::shared_ptr<Ship> other = session.match.ship1.lock();
    drawTelemetry(window, *shown, other.get());
}
