/*
 * Follows each key's run of held frames and counts a press only when it ends, by release in add or
 * by finish.
 */
#include "tools/arena/key_habits.h"

void KeyHabits::add(const PlayerKeys& keys) {
    const bool now[5] = {keys.thrust, keys.reverse, keys.left, keys.right, keys.fire};
    for (int k = 0; k < 5; ++k) {
        if (now[k] != held_[k]) {
            ++changes;
            if (held_[k]) {
                ++presses;
                // Held for two frames, heldFor_ is 2 here and the press is short; three frames is
                // not.
                if (heldFor_[k] < SHORT_PRESS_FRAMES) ++shortPresses;
            }
            held_[k] = now[k];
            heldFor_[k] = 0;
        }
        if (held_[k]) ++heldFor_[k];
    }
    ++frames;
}

void KeyHabits::finish() {
    for (int k = 0; k < 5; ++k) {
        if (!held_[k]) continue;
        ++presses;
        if (heldFor_[k] < SHORT_PRESS_FRAMES) ++shortPresses;
        held_[k] = false;
        heldFor_[k] = 0;
    }
}
