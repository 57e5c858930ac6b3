#pragma once
// The one place where the game reads the library's key-state array. The game lets the
// library's keyboard handler fill it; the replay tool and the tests set it here.

/// True while the key with this library key code is down.
bool keyHeld(int code);

/// Sets a key's state, for a caller without a keyboard (replay tool, tests).
void setKeyHeld(int code, bool down);

/// Puts every key up.
void releaseAllKeys();
