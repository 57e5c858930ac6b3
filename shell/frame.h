#pragma once
// One frame of the game, the same for the game's window, the replay tool, the tests
// and the benchmark; they differ only in where the keys come from and where picture
// and sound go. Each stage is a function of its own, so the benchmark times the very
// calls the frame makes.

#include <vector>

#include "present/renderer.h"
#include "shell/shown_match.h"
#include "world/frame_input.h"

struct BITMAP;
class PictureSurface;
class SoundDevice;

/// Where a frame goes.
struct FrameOutput {
    BITMAP* window = nullptr;        ///< screen, or an 800 x 600 bitmap; nullptr: not presented
    bool waitForRetrace = false;     ///< the game paces itself by the display
    SoundDevice* sound = nullptr;    ///< voices and samples; nullptr plays nothing
    std::vector<SpriteDrawn>* spritesDrawn = nullptr;  ///< optional list of the sprites drawn
    /// Optional: window is its 800 x 600 canvas, enlarged onto the screen once drawn.
    PictureSurface* enlarged = nullptr;
};

/// One frame with the keys input holds: the match's step and its rounds, then the stages below, in
/// this order.
void runFrame(ShownMatch& shown, const FrameInput& input, const FrameOutput& output);

/// What the picture is drawn into and what it sounds on: the back buffer, with the
/// overlay flag and the stars' greys as they stand.
RenderTarget frameTarget(const ShownMatch& shown, const FrameOutput& output);
/// The picture and its sounds: clear, bars, world.
void drawFrame(const ShownMatch& shown, const RenderTarget& target);
/// Clears the back buffer to colour 0.
void clearPicture();
/// Both ships' bars into the back buffer, player 1's first.
void drawBars(const ShownMatch& shown);
/// Every object of the world, over the bars, starting its sounds on the way.
void drawMatchWorld(const ShownMatch& shown, const RenderTarget& target);
/// The retrace wait if asked for, then the stretch, the telemetry and the rounds' words
/// onto the window, and the window's enlargement onto the screen where there is one.
void presentFrame(const ShownMatch& shown, const FrameOutput& output);
/// The back buffer stretched over the whole window.
void stretchPicture(BITMAP* window);
/// Player 2's telemetry printed on the window, while that ship lives.
void printTelemetry(const ShownMatch& shown, BITMAP* window);
/// A match of rounds: the score at the top of the window and, in a pause, who took the
/// round or the match, in large letters.
void printRounds(const ShownMatch& shown, BITMAP* window);
