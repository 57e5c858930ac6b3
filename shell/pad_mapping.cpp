/*
 * Merges pads into the keyboard's input with a logical or at each step, so one control can add a
 * held key but never release another's. Opposite directions may therefore both be held.
 */
#include "shell/pad_mapping.h"

namespace {

void addStick(const PadStick& stick, PlayerKeys& keys) {
    // A one-axis control such as a trigger has no second axis to steer by.
    if (stick.axes < 2) return;
    keys.left = keys.left || stick.x.low;
    keys.right = keys.right || stick.x.high;
    keys.thrust = keys.thrust || stick.y.low;
    keys.reverse = keys.reverse || stick.y.high;
}

PlayerKeys either(const PlayerKeys& a, const PlayerKeys& b) {
    return PlayerKeys{a.thrust || b.thrust, a.reverse || b.reverse, a.left || b.left, a.right || b.right,
                      a.fire || b.fire};
}

}  // namespace

PlayerKeys padKeys(const PadState& pad) {
    PlayerKeys keys;
    for (std::size_t s = 0; s < pad.sticks.size(); ++s) {
        if (s == 0 || pad.sticks[s].restsCentred) addStick(pad.sticks[s], keys);
    }
    // A pad without buttons never fires; the empty test guards the index.
    keys.fire = !pad.buttons.empty() && pad.buttons[0];
    return keys;
}

FrameInput withPads(FrameInput keyboard, const PadState* pad1, const PadState* pad2) {
    if (pad1) keyboard.setPlayer(1, either(keyboard.player(1), padKeys(*pad1)));
    if (pad2) keyboard.setPlayer(2, either(keyboard.player(2), padKeys(*pad2)));
    return keyboard;
}
