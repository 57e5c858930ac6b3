/*
 * Plays, draws and presents one frame. The match is stepped first, so the picture shows the state
 * after this frame's keys. The picture is composed in backBuffer, which must exist by then, and
 * presentation reads it from there, so the order of the three stages matters. Text goes on after
 * the stretch, straight onto the window, and is therefore not scaled with the picture.
 */
#include "shell/frame.h"

#include <allegro.h>

#include "data/entries.h"
#include "entities/picture_size.h"
#include "match/match_rounds.h"
#include "present/hud.h"
#include "present/large_text.h"
#include "present/picture_surface.h"
#include "shell/globals.h"

void runFrame(ShownMatch& shown, const FrameInput& input, const FrameOutput& output) {
    playMatchFrame(shown.match, input);              // overlay, world, camera, wrap, rounds
    drawFrame(shown, frameTarget(shown, output));  // clear, bars, world with its sounds
    presentFrame(shown, output);                     // retrace, stretch, telemetry, rounds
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
    // Offsets count from the right edge: on a 640-pixel back buffer they come to 620, 613 and 618.
    drawShipBars(backBuffer, shown.match.ship2, hudStrip2, bw - 20, bw - 27, bw - 22, shown.gaugeColour2);
}

void drawMatchWorld(const ShownMatch& shown, const RenderTarget& target) {
    // The renderer draws through a copy of the camera.
    drawWorld(shown.match.world, shown.match.camera, target);
}

void presentFrame(const ShownMatch& shown, const FrameOutput& output) {
    if (output.waitForRetrace) vsync();
    // Without a window the frame has still been played and drawn into the back buffer; just the
    // presentation is skipped.
    if (!output.window) return;
    acquire_bitmap(output.window);
    stretchPicture(output.window);
    printTelemetry(shown, output.window);
    printRounds(shown, output.window);
    release_bitmap(output.window);
    if (output.enlarged) output.enlarged->show();
}

void stretchPicture(BITMAP* window) {
    stretch_blit(backBuffer, window, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, 0, 0, window->w, window->h);
}

void printTelemetry(const ShownMatch& shown, BITMAP* window) {
    // The locked pointer keeps the ship alive until the printing is done. Ship 1 may already be
    // gone, in which case drawTelemetry gets a null pointer for it.
    const std::shared_ptr<Ship> ship = shown.match.ship2.lock();
    if (!ship) return;
    const std::shared_ptr<Ship> other = shown.match.ship1.lock();
    drawTelemetry(window, *ship, other.get());
}

void printRounds(const ShownMatch& shown, BITMAP* window) {
    const Match& match = shown.match;
    if (match.roundsToWin <= 0) return;
    // Whole multiples of the library's 8-pixel font on the 800 x 600 window, so the
    // letters stay sharp as the window is enlarged: 24 and 32 pixels high.
    const int shade = makecol(0, 0, 0);
    drawLargeText(window, scoreText(match.rounds), window->w / 2, 8, 3, makecol(255, 255, 255), shade);
    const std::string banner = roundBanner(match.rounds);
    if (banner.empty()) return;
    // Centred vertically: text 32 pixels high on a 600-pixel window starts at (600 - 32) / 2 =
    // 284.
    drawLargeText(window, banner, window->w / 2, (window->h - largeTextHeight(4)) / 2, 4, makecol(255, 230, 90),
                  shade);
}
