/*
 * Copies the library's joystick records into plain PadState values. start must come first: it
 * takes the rest snapshot that poll later passes to padStateFrom with each new reading. pad hands
 * out a pointer into now_, whose contents the next poll replaces.
 */
#include "shell/pad_reader.h"

#include <allegro.h>

#include <algorithm>

namespace {

PadAxis axisOf(const JOYSTICK_STICK_INFO& stick, int a) {
    // An axis the stick lacks reads as centred, so a one-axis control gets a neutral y.
    if (a >= std::min(stick.num_axis, MAX_JOYSTICK_AXIS)) return PadAxis{};
    return PadAxis{stick.axis[a].d1 != 0, stick.axis[a].d2 != 0};
}

}  // namespace

PadState padStateFrom(const JOYSTICK_INFO& info, const PadState* atStart) {
    PadState pad;
    // The counts come from the driver; never read past the library's arrays.
    const int sticks = std::clamp(info.num_sticks, 0, MAX_JOYSTICK_STICKS);
    const int buttons = std::clamp(info.num_buttons, 0, MAX_JOYSTICK_BUTTONS);
    for (int s = 0; s < sticks; ++s) {
        const JOYSTICK_STICK_INFO& stick = info.stick[s];
        PadStick out;
        out.axes = std::clamp(stick.num_axis, 0, MAX_JOYSTICK_AXIS);
        out.x = axisOf(stick, 0);
        out.y = axisOf(stick, 1);
        // A control beyond those in the snapshot keeps the default, centred at rest.
        if (atStart && static_cast<std::size_t>(s) < atStart->sticks.size()) {
            const PadStick& rest = atStart->sticks[static_cast<std::size_t>(s)];
            out.restsCentred = rest.x.centred() && rest.y.centred();
        }
        pad.sticks.push_back(out);
    }
    for (int b = 0; b < buttons; ++b) pad.buttons.push_back(info.button[b].b != 0);
    return pad;
}

int PadReader::start() {
    // Cleared first, so after a failed install poll does nothing and pad returns nullptr.
    count_ = 0;
    if (install_joystick(JOY_TYPE_AUTODETECT) != 0) return 0;
    poll_joystick();
    count_ = std::clamp(num_joysticks, 0, 2);
    for (int i = 0; i < count_; ++i) {
        // The snapshot is made without a reference; the line after rereads the same poll against
        // it, so now_ is valid before the first poll().
        atStart_[i] = padStateFrom(joy[i], nullptr);
        now_[i] = padStateFrom(joy[i], &atStart_[i]);
    }
    return count_;
}

void PadReader::poll() {
    if (count_ == 0) return;
    poll_joystick();
    for (int i = 0; i < count_; ++i) now_[i] = padStateFrom(joy[i], &atStart_[i]);
}

const PadState* PadReader::pad(int number) const {
    if (number < 1 || number > count_) return nullptr;
    return &now_[number - 1];
}
