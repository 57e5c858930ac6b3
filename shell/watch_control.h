#pragma once
// The keyboard while a key script is watched: it controls only the viewing. Space
// pauses and resumes, Right steps one frame while paused, Escape quits. The script's
// keys drive the match; these keys never reach a frame.

#include "world/frame_input.h"

/// What the viewer asks for before the next frame.
enum class ViewerStep {
    Play,  ///< play the next frame
    Hold,  ///< paused: wait, and ask again
    Quit,  ///< end the watching after the frames played so far
};

class WatchControl {
public:
    /// The step for the keyboard as it stands now (Space, Right and Escape are read
    /// from it); a press is a key held now that was not held when last asked.
    ViewerStep next(const FrameInput& keyboard);

    /// Whether the watching is paused.
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    bool spaceBefore_ = false;
    bool rightBefore_ = false;
};
