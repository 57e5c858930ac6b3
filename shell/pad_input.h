#pragma once
// Gamepads added to the keyboard as a source of the frames' keys: pad 1 holds player
// 1's keys, pad 2 player 2's, as well as the keyboard does.

#include "shell/pad_reader.h"
#include "world/input_source.h"

class PadInput : public InputSource {
public:
    /// Both must outlive the source; pads has been started.
    PadInput(InputSource& keyboard, PadReader& pads) : keyboard_(keyboard), pads_(pads) {}

    /// The keyboard's keys of the frame, with what each pad holds added for its player.
    FrameInput next(std::int64_t frame) override;

private:
    InputSource& keyboard_;
    PadReader& pads_;
};
