#include "tools/replay/replay_run.h"

#include <allegro.h>

#include "entities/picture_size.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "tools/replay/trace_writer.h"

ReplayRun::~ReplayRun() {
    if (window_) destroy_bitmap(window_);
}

int ReplayRun::start(const char* dataPath, std::string& message, int scale, int rounds) {
    scale_ = scale;
    if (startUpHeadless(dataPath, message) != 0) return 1;
    shown_.emplace(startShownMatch());
    shown_->match.roundsToWin = rounds;
    // Room for a busy battle up front, so that frames do not allocate as they go.
    sprites_.reserve(256);
    sound_.calls.reserve(256);
    return 0;
}

void ReplayRun::playFrame(const FrameInput& input, bool present) {
    sound_.calls.clear();
    sprites_.clear();
    BITMAP* window = nullptr;
    const PixelRect place = scaledWindow(scale_);
    if (present && !window_) {
        window_ = create_bitmap(place.w, place.h);
        if (window_ && !surface_.open(window_, place)) {
            destroy_bitmap(window_);
            window_ = nullptr;
        }
    }
    if (present && window_) window = surface_.canvas();
    // A frame nobody will see still makes every drawing call the game makes, but the
    // back buffer's clip rectangle is empty, so the library paints no pixel. Each frame
    // clears and repaints the whole picture, so a saved frame looks as in the game.
    if (present) {
        set_clip_rect(backBuffer, 0, 0, backBuffer->w - 1, backBuffer->h - 1);
    } else {
        set_clip_rect(backBuffer, 0, 0, -1, -1);
    }
    PictureSurface* enlarged = window && needsEnlarging(place) ? &surface_ : nullptr;
    runFrame(*shown_, input, FrameOutput{window, false, &sound_, &sprites_, enlarged});
    ++frames_;
}

void ReplayRun::appendTrace(std::string& out) const {
    appendTraceLine(out, frames_, shown_->match, sprites_, sound_);
}
