/*
 * Asks the source for keys once per frame, with frame numbers rising from 1.
 */
#include "shell/frame_loop.h"

std::int64_t runFrameLoop(InputSource& source, std::int64_t lastFrame,
                          const std::function<bool(std::int64_t frame, const FrameInput& keys)>& playFrame) {
    if (lastFrame < 1) return 0;
    FrameInput keys = source.next(1);  // take the input
    if (keys.has(GameKey::ESC)) return 0;
    for (std::int64_t frame = 1;; ++frame) {
        // playFrame stands first so the frame runs before the stop tests; with lastFrame 3, frame
        // 4's keys are never requested.
        if (!playFrame(frame, keys) || keys.has(GameKey::ESC) || frame == lastFrame) return frame;
        keys = source.next(frame + 1);  // take the input
    }
}
