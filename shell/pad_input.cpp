/*
 * Polls the pads, then merges their fresh state into the keyboard's frame.
 */
#include "shell/pad_input.h"

FrameInput PadInput::next(std::int64_t frame) {
    pads_.poll();
    return withPads(keyboard_.next(frame), pads_.pad(1), pads_.pad(2));
}
