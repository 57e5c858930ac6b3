#pragma once
// How a pilot's hands move: over a match, how often its five keys change and how many
// of its presses are shorter than a person's quickest tap.

#include <cstdint>

#include "world/frame_input.h"

/// Presses shorter than this many frames are short.
constexpr int SHORT_PRESS_FRAMES = 3;

/// The run of each key, frame by frame.
class KeyHabits {
public:
    /// The keys held in the next frame.
    void add(const PlayerKeys& keys);
    /// Ends the presses still held, as the match ends them.
    void finish();

    std::int64_t frames = 0;
    std::int64_t changes = 0;  ///< a key pressed or released, each key counted alone
    std::int64_t presses = 0;  ///< presses ended so far
    std::int64_t shortPresses = 0;

private:
    bool held_[5] = {};
    std::int64_t heldFor_[5] = {};
};
