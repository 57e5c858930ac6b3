/*
 * Turns held keys into viewing steps by comparing each call with the one before, so a key kept
 * down counts as one press.
 */
#include "shell/watch_control.h"

ViewerStep WatchControl::next(const FrameInput& keyboard) {
    const bool space = keyboard.has(GameKey::SPACE);
    const bool right = keyboard.has(GameKey::RIGHT);
    const bool spacePressed = space && !spaceBefore_;
    const bool rightPressed = right && !rightBefore_;
    // Stored before any return, so every call updates the comparison.
    spaceBefore_ = space;
    rightBefore_ = right;
    if (keyboard.has(GameKey::ESC)) return ViewerStep::Quit;
    if (spacePressed) paused_ = !paused_;
    if (!paused_) return ViewerStep::Play;
    return rightPressed ? ViewerStep::Play : ViewerStep::Hold;
}
