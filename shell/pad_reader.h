#pragma once
// The library's joystick input, read once a frame into plain pad states. Pad 1 plays
// player 1, pad 2 player 2.

#include "shell/pad_mapping.h"

struct JOYSTICK_INFO;

/// The state of one pad as the library's record of it holds it. atStart is the same
/// pad as read when the pads were found (it decides which controls rested centred);
/// without it every control counts as centred at rest.
PadState padStateFrom(const JOYSTICK_INFO& info, const PadState* atStart);

/// Pads 1 and 2 through the library: install_joystick once, poll_joystick each frame.
class PadReader {
public:
    /// Installs the library's joystick driver and reads the pads at rest. Returns how
    /// many pads play (0, 1 or 2); 0 also when the machine has no joystick driver.
    int start();

    /// Polls the library and reads the pads; call once at the start of each frame.
    void poll();

    /// The latest state of pad (1 or 2), or nullptr when there is no such pad.
    const PadState* pad(int number) const;

private:
    int count_ = 0;
    PadState atStart_[2];
    PadState now_[2];
};
