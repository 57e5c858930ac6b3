#pragma once
// The game's match driven headless, one frame at a time, with the keys the caller gives.
// Everything the frame does is the game's own frame function; this only records what
// was drawn and sounded, and presents on request.
//
// One per process: the library and its back buffer are program-wide.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "present/picture_surface.h"
#include "present/renderer.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "world/input_source.h"

struct BITMAP;

class ReplayRun {
public:
    ReplayRun() = default;
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    /// Headless start-up with the data file at dataPath (nullptr: found as the game finds
    /// it), then the match, of rounds when rounds > 0 (first to take that many);
    /// presented pictures are those of the game's window at scale (1 to 4). 0 on success;
    /// otherwise 1 with message set to what the game would have told the player.
    int start(const char* dataPath, std::string& message, int scale = 1, int rounds = 0);

    /// Plays one frame with the keys input holds. With present set, the picture is also
    /// stretched into the 800 x 600 picture with the telemetry over it, and that enlarged
    /// into the window bitmap at the scale of start.
    void playFrame(const FrameInput& input, bool present = false);

    /// Frames completed so far.
    std::int64_t framesRun() const { return frames_; }
    /// Sets the frames completed, for a match put back as it stood after that many.
    void setFramesRun(std::int64_t frames) { frames_ = frames; }

    /// The last presented picture, 800·scale × 600·scale; nullptr before the first
    /// present, or when there was no memory for it.
    BITMAP* window() const { return window_; }

    ShownMatch& shown() { return *shown_; }
    const ShownMatch& shown() const { return *shown_; }
    /// Sprites drawn in the last frame, in drawing order.
    const std::vector<SpriteDrawn>& sprites() const { return sprites_; }
    /// Sound calls of the last frame.
    const SoundCallLog& sound() const { return sound_; }

    /// Appends the trace line of the last frame.
    void appendTrace(std::string& out) const;

private:
    std::optional<ShownMatch> shown_;
    SoundCallLog sound_;  // a machine without a sound card: no voice is ever granted
    std::vector<SpriteDrawn> sprites_;
    BITMAP* window_ = nullptr;
    PictureSurface surface_;  // the 800 x 600 picture on window_
    int scale_ = 1;
    std::int64_t frames_ = 0;
};
