#pragma once
// P in a match started from the menu: a press pauses it before its next frame, the next
// press resumes it. No frame runs and no key is taken while it is paused, so the
// recording and the computer's thinking are those of a match never paused.

/// What to do before the next frame.
enum class PauseStep {
    Play,  ///< run the frame
    Hold,  ///< paused: show it, wait, and ask again
    Quit,  ///< Escape while paused: end the match
};

class PauseControl {
public:
    /// The step for P and Escape as they are held now; a press is a key held now that
    /// was not held when last asked.
    PauseStep next(bool pauseKey, bool escape);

    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    bool pauseBefore_ = false;
};
