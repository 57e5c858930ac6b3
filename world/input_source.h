#pragma once
// Where the frames' keys come from: the keyboard, a key script, and whatever comes
// later (gamepads, the computer, the network) all answer the same one question.

#include <cstdint>

#include "world/frame_input.h"

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Keys of frame `frame` (from 1); called exactly once per frame, before the frame runs.
    virtual FrameInput next(std::int64_t frame) = 0;
};
