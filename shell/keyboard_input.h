#pragma once
// The keyboard as a source of the frames' keys: the one place that reads the library's
// key array, and of it only the game's twelve keys.

#include "world/input_source.h"

/// The library's key code of a game key: 23, 19, 1, 4, 8 for player 1, 84, 85, 82, 83,
/// 75 for player 2, then Backspace and Escape.
int libraryKeyCode(GameKey key);

/// Whether P, the menu's matches' pause key, is held. It is not one of the game's keys:
/// it never reaches a frame or a recording.
bool pauseKeyHeld();

/// Whether any of Enter, Space and H (the menu's keys that choose) is held.
bool chooseKeyHeld();

/// The twelve keys as the library's keyboard handler holds them when asked.
class KeyboardInput : public InputSource {
public:
    FrameInput next(std::int64_t frame) override;
};
