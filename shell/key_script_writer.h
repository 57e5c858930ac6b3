#pragma once
// The frames' keys written down as a key script, one line per run of frames that hold
// the same keys.

#include <cstdint>
#include <string>

#include "world/frame_input.h"

/// The script line of count frames holding keys ("12 W H"), newline included.
std::string keyScriptLine(std::int64_t count, const FrameInput& keys);

/// Gathers frames one by one and hands out the finished lines.
class KeyScriptWriter {
public:
    /// The keys of the next frame.
    void add(const FrameInput& keys);
    /// The lines of the runs finished since the last call. With closeRun, the run still
    /// going is written too, and the next frame starts a new line: a script split there
    /// plays exactly the same frames.
    std::string takeLines(bool closeRun);

private:
    std::string lines_;
    FrameInput runKeys_;
    std::int64_t runLength_ = 0;
};
