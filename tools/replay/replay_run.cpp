#include "tools/replay/replay_run.h"

#include <allegro.h>

#include "entities/picture_size.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "tools/replay/trace_writer.h"
#include "world/world.h"

ReplayRun::~ReplayRun() {
    if (window_) destroy_bitmap(window_);
}

int ReplayRun::start(const char* dataPath, std::string& message) {
    if (startUpHeadless(dataPath, message) != 0) return 1;
    session_.emplace(startSession());
    // Room for a busy battle up front, so that frames do not allocate as they go.
    sprites_.reserve(256);
    sound_.calls.reserve(256);
    return 0;
}

void ReplayRun::playFrame(const FrameInput& input, bool present) {
    sound_.calls.clear();
    sprites_.clear();
    BITMAP* window = nullptr;
    if (present) {
        if (!window_) window_ = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
        window = window_;
    }
    // A frame nobody will see still makes every drawing call the game makes, but the
    // back buffer's clip rectangle is empty, so the library paints no pixel. Each frame
    // clears and repaints the whole picture, so a saved frame looks as in the game.
    if (present) {
        set_clip_rect(backBuffer, 0, 0, backBuffer->w - 1, backBuffer->h - 1);
    } else {
        set_clip_rect(backBuffer, 0, 0, -1, -1);
    }
    runFrame(*session_, input, FrameOutput{window, false, &sound_, &sprites_});
    ++frames_;
}

void ReplayRun::appendTrace(std::string& out) const {
    appendTraceLine(out, frames_, *session_, theWorld, sprites_, sound_);
}

std::int64_t playFrames(ReplayRun& run, InputSource& source, std::int64_t lastFrame,
                        const std::function<bool(std::int64_t)>& present,
                        const std::function<bool(std::int64_t)>& afterFrame) {
    return runFrameLoop(source, lastFrame, [&](std::int64_t frame, const FrameInput& keys) {
        run.playFrame(keys, present && present(frame));
        return !afterFrame || afterFrame(frame);
    });
}
