#include "shell/frame.h"

#include <allegro.h>

#include "data/entries.h"
#include "entities/picture_size.h"
#include "present/large_text.h"
#include "present/picture_surface.h"
#include "shell/globals.h"
#include "shell/hud.h"
#include "world/world.h"

void runFrame(Session& session, const FrameInput& input, const FrameOutput& output) {
    toggleOverlay(session, input);                     // a Backspace release flips the overlay
    stepMatch(input);                                  // updates, contacts, removals
    playRounds(session);                               // a round decided, the next one set up
    moveCamera(session);                               // the view follows the ships
    drawFrame(session, frameCanvas(session, output));  // clear, bars, world with its sounds
    presentFrame(session, output);                     // retrace, stretch, telemetry
}

void toggleOverlay(Session& session, const FrameInput& input) {
    const bool held = input.has(GameKey::BACKSPACE);
    if (!held && session.previousBackspace) debugOverlay = !debugOverlay;
    session.previousBackspace = held;
}

void stepMatch(const FrameInput& input) { theWorld.stepWorld(input); }

void playRounds(Session& session) {
    if (session.roundsToWin <= 0) return;
    const Match& match = session.match;
    const RoundEvent event =
        advanceRounds(session.rounds, !match.ship1.expired(), !match.ship2.expired(), session.roundsToWin);
    if (event == RoundEvent::NextRound) startNextRound(session);
}

void moveCamera(Session& session) { session.match.camera.followShips(); }

Canvas frameCanvas(const Session& session, const FrameOutput& output) {
    return Canvas{backBuffer, output.sound, output.spritesDrawn, debugOverlay, session.starShades};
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
    drawWorld(theWorld, session.match.camera, canvas);
}

void presentFrame(const Session& session, const FrameOutput& output) {
    if (output.waitForRetrace) vsync();
    if (!output.window) return;
    acquire_bitmap(output.window);
    stretchPicture(output.window);
    printTelemetry(session, output.window);
    printRounds(session, output.window);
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

void printRounds(const Session& session, BITMAP* window) {
    if (session.roundsToWin <= 0) return;
    // Whole multiples of the library's 8-pixel font on the 800 x 600 window, so the
    // letters stay sharp as the window is enlarged: 24 and 32 pixels high.
    const int shade = makecol(0, 0, 0);
    drawLargeText(window, scoreText(session.rounds), window->w / 2, 8, 3, makecol(255, 255, 255), shade);
    const std::string banner = roundBanner(session.rounds);
    if (banner.empty()) return;
    drawLargeText(window, banner, window->w / 2, (window->h - largeTextHeight(4)) / 2, 4, makecol(255, 230, 90),
                  shade);
}
