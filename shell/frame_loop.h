#pragma once
// The frame loop: one frame after another, each with the keys its source gives for it,
// until Escape, the last frame, or the caller says stop.

#include <cstdint>
#include <functional>

#include "world/input_source.h"

/// Plays frames 1 ... lastFrame: takes each frame's keys from source before the frame
/// and hands them to playFrame(frame, keys), which runs it and may stop the loop by
/// returning false. Escape is tested on frame 1's keys before any frame (holding it
/// there runs no frame at all) and on each frame's own keys at its end, so a frame that
/// has started is always finished. Returns the number of frames played.
std::int64_t runFrameLoop(InputSource& source, std::int64_t lastFrame,
                          const std::function<bool(std::int64_t frame, const FrameInput& keys)>& playFrame);
