#include "shell/keyboard_input.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>

namespace {

// In GameKey order.
constexpr int LIBRARY_CODES[GAME_KEY_COUNT] = {
    KEY_W, KEY_S, KEY_A, KEY_D, KEY_H, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SPACE, KEY_BACKSPACE, KEY_ESC,
};

constexpr int KEY_RELEASED = 0x80;

// The game keys that went down since the last read, one bit each in GameKey order. The
// library calls noteKeyEvent from its own input thread.
std::atomic<std::uint16_t> wentDown{0};
// P, the pause key of the menu's matches, gone down since it was last looked at.
std::atomic<bool> pauseWentDown{false};

}  // namespace

int libraryKeyCode(GameKey gameKey) { return LIBRARY_CODES[static_cast<int>(gameKey)]; }

void noteKeyEvent(int scancode) {
    if (scancode & KEY_RELEASED) return;
    if (scancode == KEY_P) pauseWentDown = true;
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        if (LIBRARY_CODES[k] == scancode) wentDown.fetch_or(FrameInput::bit(static_cast<GameKey>(k)));
    }
}

void watchKeyEvents() {
    wentDown = 0;
    pauseWentDown = false;
    keyboard_lowlevel_callback = noteKeyEvent;
}

FrameInput KeyboardInput::next(std::int64_t) {
    const std::uint16_t tapped = wentDown.exchange(0);
    FrameInput input;
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        const GameKey game = static_cast<GameKey>(k);
        input.set(game, key[LIBRARY_CODES[k]] != 0 || (tapped & FrameInput::bit(game)) != 0);
    }
    return input;
}

void forgetKeyTaps() {
    wentDown = 0;
    pauseWentDown = false;
}

bool pauseKeyHeld() { return pauseWentDown.exchange(false) || key[KEY_P] != 0; }

bool chooseKeyHeld() { return key[KEY_ENTER] || key[KEY_ENTER_PAD] || key[KEY_SPACE] || key[KEY_H]; }
