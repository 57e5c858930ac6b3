#include "shell/keyboard_input.h"

#include <allegro.h>

namespace {

// In GameKey order.
constexpr int LIBRARY_CODES[GAME_KEY_COUNT] = {
    KEY_W, KEY_S, KEY_A, KEY_D, KEY_H, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SPACE, KEY_BACKSPACE, KEY_ESC,
};

}  // namespace

int libraryKeyCode(GameKey key) { return LIBRARY_CODES[static_cast<int>(key)]; }

FrameInput KeyboardInput::next(std::int64_t) {
    FrameInput input;
    for (int k = 0; k < GAME_KEY_COUNT; ++k) input.set(static_cast<GameKey>(k), key[LIBRARY_CODES[k]] != 0);
    return input;
}

bool pauseKeyHeld() { return key[KEY_P] != 0; }

bool chooseKeyHeld() { return key[KEY_ENTER] || key[KEY_ENTER_PAD] || key[KEY_SPACE] || key[KEY_H]; }
