#pragma once
// The keyboard as a source of the frames' keys: the one place that reads the library's
// key array, and of it only the game's twelve keys.

#include "world/input_source.h"

/// The library's key code of a game key: 23, 19, 1, 4, 8 for player 1, 84, 85, 82, 83,
/// 75 for player 2, then Backspace and Escape.
int libraryKeyCode(GameKey key);

/// Whether P, the menu's matches' pause key, is held, or went down since it was last
/// asked (a tap shorter than a frame). It is not one of the game's keys: it never
/// reaches a frame or a recording.
bool pauseKeyHeld();

/// Forgets the keys noted going down (the game's and P): those tapped in the menu are
/// not the match's.
void forgetKeyTaps();

/// Whether any of Enter, Space and H (the menu's keys that choose) is held.
bool chooseKeyHeld();

/// What the library's keyboard handler calls on each key event: the key code, with
/// 0x80 added when the key goes up. Notes the game's keys that go down, so that a key
/// tapped between two frames is not missed.
void noteKeyEvent(int scancode);

/// Has the library's keyboard handler call noteKeyEvent; once the keyboard is installed.
void watchKeyEvents();

/// The twelve keys as the library's keyboard handler holds them when asked, and with
/// them each key that went down since the last time any KeyboardInput was asked, even
/// if it is up again: a tap shorter than a frame still reaches one frame.
class KeyboardInput : public InputSource {
public:
    FrameInput next(std::int64_t frame) override;
};
