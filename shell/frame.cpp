#include "shell/frame.h"

#include <allegro.h>

#include "data/entries.h"
#include "entities/picture_size.h"
#include "present/picture_surface.h"
#include "shell/globals.h"
#include "present/hud.h"

void runFrame(ShownMatch& shown, const FrameInput& input, const FrameOutput& output) {
    shown.match.step(input);                         // overlay, world, camera, wrap
    drawFrame(shown, frameTarget(shown, output));  // clear, bars, world with its sounds
    presentFrame(shown, output);                     // retrace, stretch, telemetry
}

RenderTarget frameTarget(const ShownMatch& shown, const FrameOutput& output) {
    return RenderTarget{backBuffer, output.sound, output.spritesDrawn, shown.match.debugOverlay, shown.starShades};
}

void drawFrame(const ShownMatch& shown, const RenderTarget& target) {
    clearPicture();
    drawBars(shown);
    drawMatchWorld(shown, target);
}

void clearPicture() { clear_bitmap(backBuffer); }

void drawBars(const ShownMatch& shown) {
    const int bw = backBuffer->w;
    drawShipBars(backBuffer, shown.match.ship1, hudStrip1, 10, 25, 30, shown.gaugeColour1);
    drawShipBars(backBuffer, shown.match.ship2, hudStrip2, bw - 20, bw - 27, bw - 22, shown.gaugeColour2);
}

void drawMatchWorld(const ShownMatch& shown, const RenderTarget& target) {
    // The renderer draws through a copy of the camera.
    drawWorld(shown.match.world, shown.match.camera, target);
}

void presentFrame(const ShownMatch& shown, const FrameOutput& output) {
    if (output.waitForRetrace) vsync();
    if (!output.window) return;
    acquire_bitmap(output.window);
    stretchPicture(output.window);
    printTelemetry(shown, output.window);
    release_bitmap(output.window);
    if (output.enlarged) output.enlarged->show();
}

void stretchPicture(BITMAP* window) {
    stretch_blit(backBuffer, window, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, 0, 0, window->w, window->h);
}

void printTelemetry(const ShownMatch& shown, BITMAP* window) {
    const std::shared_ptr<Ship> ship = shown.match.ship2.lock();
    if (!ship) return;
    const std::shared_ptr<Ship> other = shown.match.ship1.lock();
    drawTelemetry(window, *ship, other.get());
}
