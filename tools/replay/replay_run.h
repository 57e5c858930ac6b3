#pragma once
// The game's match driven headless, one frame at a time, with the keys the caller gives.
// Everything the frame does is the game's own frame function; this only records what
// was drawn and sounded, and presents on request.
//
// One per process: the library and the world are program-wide.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    /// it), then the match. 0 on success; otherwise 1 with message set to what the game
    /// would have told the player.
    int start(const char* dataPath, std::string& message);

    /// Plays one frame with the keys input holds. With present set, the picture is also
    /// stretched into the 800 x 600 window bitmap with the telemetry over it.
    void playFrame(const FrameInput& input, bool present = false);

    /// Frames completed so far.
    std::int64_t framesRun() const { return frames_; }

    /// The last presented picture, 800 x 600; nullptr before the first present.
    BITMAP* window() const { return window_; }

    Session& session() { return *session_; }
    const Session& session() const { return *session_; }
    /// Sprites drawn in the last frame, in drawing order.
    const std::vector<SpriteDrawn>& sprites() const { return sprites_; }
    /// Sound calls of the last frame.
    const SoundCallLog& sound() const { return sound_; }

    /// Appends the trace line of the last frame.
    void appendTrace(std::string& out) const;

private:
    std::optional<Session> session_;
    SoundCallLog sound_;  // a machine without a sound card: no voice is ever granted
    std::vector<SpriteDrawn> sprites_;
    BITMAP* window_ = nullptr;
    std::int64_t frames_ = 0;
};

/// The game's frame loop (runFrameLoop) over frames 1 ... lastFrame with the keys source
/// gives. present(f) says whether frame f is presented; afterFrame(f) runs after it and
/// may stop the run by returning false. Returns the number of frames played.
std::int64_t playFrames(ReplayRun& run, InputSource& source, std::int64_t lastFrame,
                        const std::function<bool(std::int64_t)>& present,
                        const std::function<bool(std::int64_t)>& afterFrame);
