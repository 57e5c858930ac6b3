#pragma once
// Bringing the library up: the game's window, or a headless set-up for the replay
// tool, the tests and the benchmark. Both load the same data file the same way.

#include <string>

/// The game's start-up: library, window, palette, data file, back buffer. 0 on success;
/// 1 when no display or window could be had; 2 when the data file failed. Failures are
/// reported to the player before it returns; without a sound device it plays on silent
/// and says so in one line on stderr.
int startUp();

/// The same without a display, sound device or keyboard, at 32 bits per pixel, with
/// the screen width the starfield reads set to the game window's; the data file at
/// dataPath, or found as the game finds it when dataPath is nullptr. Returns 0, or
/// non-zero with message set to what the game would have told the player.
int startUpHeadless(const char* dataPath, std::string& message);
