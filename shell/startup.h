#pragma once
// Bringing the library up: the game's window, or a headless set-up for the replay
// tool, the tests and the benchmark. Both load the same data file the same way.

#include <string>

#include "present/window_geometry.h"

/// How the game asks to be shown; the defaults are its 800 x 600 window.
struct DisplayChoice {
    int scale = 1;            ///< the window is 800·scale × 600·scale
    bool fullscreen = false;  ///< the whole screen, where the display allows it
};

/// The game's start-up: library, window (or the whole screen), palette, data file,
/// back buffer. The data file at dataPath, or found as loadFoundGameData finds it when
/// dataPath is nullptr. Sets place to where the 800 x 600 picture goes on the screen.
/// 0 on success; 1 when no display or window could be had; 2 when the data file failed.
/// Failures are told to the player (see player_message.h) before it returns; the stop
/// signals are the game's own from the library's start on, so one that comes while a
/// message box is up closes the box. Without a sound device it
/// plays on silent, where the whole screen cannot be had it plays in its window, and
/// where the screen cannot hold the window of display.scale it opens the largest that
/// fits; each is said in one line on stderr.
int startUp(const char* dataPath, const DisplayChoice& display, PixelRect& place);

/// Opens the screen again as display asks, once the start-up has been made (the menu's
/// Window line): the palette, the data and the back buffer stay as they are. Sets place
/// as startUp does. False when no window could be had; the old screen is then gone.
bool reopenScreen(const DisplayChoice& display, PixelRect& place);

/// The same without a display, sound device or keyboard, at 32 bits per pixel; the data
/// file at dataPath, or found as the game finds it when dataPath is nullptr. Returns 0,
/// or non-zero with message set to what the game would have told the player.
int startUpHeadless(const char* dataPath, std::string& message);
