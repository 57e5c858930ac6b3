/*
 * Translates between the game's key values and the library's key codes, in both directions: a
 * frame's input becomes held keys, and a list of codes becomes one player's five controls.
 */
#include "tools/arena/frame_keys.h"

#include <allegro.h>

#include "entities/keys.h"

namespace {

// The library's key code of each game key, in the order of GameKey.
const int KEY_CODES[GAME_KEY_COUNT] = {KEY_W,    KEY_S,     KEY_A,     KEY_D,         KEY_H,  KEY_UP,
                                       KEY_DOWN, KEY_LEFT,  KEY_RIGHT, KEY_SPACE, KEY_BACKSPACE, KEY_ESC};

}  // namespace

void holdFrameInput(const FrameInput& input) {
    // Without this, keys held for the frame before would stay down.
    releaseAllKeys();
    // k indexes both GameKey and KEY_CODES, so the two orders must match.
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        if (input.has(static_cast<GameKey>(k))) setKeyHeld(KEY_CODES[k], true);
    }
}

PlayerKeys playerKeysOfCodes(const int* codes, int count) {
    PlayerKeys keys;
    for (int i = 0; i < count; ++i) {
        switch (codes[i]) {
            case KEY_W: case KEY_UP: keys.thrust = true; break;
            case KEY_S: case KEY_DOWN: keys.reverse = true; break;
            case KEY_A: case KEY_LEFT: keys.left = true; break;
            case KEY_D: case KEY_RIGHT: keys.right = true; break;
            case KEY_H: case KEY_SPACE: keys.fire = true; break;
            // Other codes, Backspace and Escape among them, are ignored.
            default: break;
        }
    }
    return keys;
}
