#pragma once
// One frame of the game, the same for the game's window, the replay tool, the tests
// and the benchmark; they differ only in where the keys come from (the library's key
// array, filled by the keyboard or by the caller) and where picture and sound go.

#include <vector>

#include "present/renderer.h"
#include "shell/match_setup.h"

struct BITMAP;
class SoundDevice;

/// Everything the frame loop keeps from one frame to the next.
struct Session {
    Match match;
    int gaugeColour1;               ///< player 1's energy gauge
    int gaugeColour2;               ///< player 2's energy gauge
    bool previousBackspace = false; ///< Backspace as sampled at the end of the last toggle
};

/// Where a frame goes.
struct FrameOutput {
    BITMAP* window = nullptr;        ///< screen, or an 800 x 600 bitmap; nullptr: not presented
    bool waitForRetrace = false;     ///< the game paces itself by the display
    SoundDevice* sound = nullptr;    ///< voices and samples
    std::vector<SpriteDrawn>* spritesDrawn = nullptr;  ///< optional list of the sprites drawn
};

/// Gauge colours (once the colour depth and palette are in force) and the match.
Session startSession();

/// Debug toggle, world step, camera, bars, world picture with its sounds, then the
/// stretch to the window with the telemetry over it.
void runFrame(Session& session, const FrameOutput& output);

/// The stretch of the back buffer onto window and the telemetry printed over it.
void presentFrame(const Session& session, BITMAP* window);
