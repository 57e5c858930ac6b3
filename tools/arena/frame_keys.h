#pragma once
// Hands one frame's input to the game. Until the frame takes its input as a value, the
// controllers read the library's key array, so this is the one place where the arena's
// players' keys become key states.

#include "world/frame_input.h"

/// Sets the library's key states to exactly the keys held in input, all others up.
void holdFrameInput(const FrameInput& input);

/// The player's five keys as a script line holds them, in either player's key names
/// (W or UP is thrust, and so on): key codes of the library.
PlayerKeys playerKeysOfCodes(const int* codes, int count);
