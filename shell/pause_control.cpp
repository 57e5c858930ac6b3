/*
 * Toggles the pause once per press of P, however long held; Escape counts only while paused.
 */
#include "shell/pause_control.h"

PauseStep PauseControl::next(bool pauseKey, bool escape) {
    const bool pressed = pauseKey && !pauseBefore_;
    pauseBefore_ = pauseKey;
    if (pressed) paused_ = !paused_;
    if (!paused_) return PauseStep::Play;
    return escape ? PauseStep::Quit : PauseStep::Hold;
}
