/*
 * Reads script lines only until they cover the requested frame, then answers from keys_.
 */
#include "tools/replay/live_script.h"

FrameInput LiveScriptInput::next(std::int64_t frame) {
    while (!ended_ && reader_.frames() < frame) {
        std::int64_t count = 0;
        const KeyScriptReader::Result read = reader_.next(count, keys_, error_);
        if (read != KeyScriptReader::Result::Line) ended_ = true;
    }
    // After the end, keys_ may be stale, so no keys are returned.
    return ended_ ? FrameInput{} : keys_;
}
