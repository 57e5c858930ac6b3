#pragma once
// A benchmark scene: a match played from a key script through the game's own frame
// function up to the first measured frame, optionally with extra rocks, and the window
// of frames measured from there.
//
// Stepping changes the world, so a scene is only ever measured over the same frames:
// every benchmark measures the window [first, first + window) and then builds the
// scene afresh (untimed) before the next pass over it. Every pass sees the same work.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/key_script.h"

struct BITMAP;

struct SceneSetup {
    std::string name;
    std::string script;   ///< key script file in the scenes folder
    int firstFrame;       ///< the first measured frame (from 1)
    int window;           ///< frames measured before the scene is built again
    int rocks = 0;        ///< 0: the match as the script leaves it; else rocks added until there are this many
};

/// The game brought up headless, once per process; the window bitmap the frame is
/// stretched into. False with message set when start-up failed.
bool startBench(const char* dataPath, std::string& message);

/// The 800 x 600 picture of the game's window.
BITMAP* benchWindow();

class Scene {
public:
    /// Reads the scene's key script; false with error set when it cannot be used.
    bool load(const SceneSetup& setup, const std::string& scenesDir, std::string& error);

    const SceneSetup& setup() const { return setup_; }

    /// A fresh match, frames 1 ... first - 1 played, the extra rocks added. When
    /// traceLine is given, it receives the replay tool's trace line of the last frame played.
    void build(std::string* traceLine = nullptr);

    /// The number of the next frame to run; build() sets it to the first measured frame.
    std::int64_t nextFrame() const { return next_; }
    /// True once the whole window has run since the last build().
    bool windowDone() const { return next_ >= setup_.firstFrame + setup_.window; }

    /// The keys of the next frame, as the replay tool plays them.
    FrameInput nextKeys() const { return script_.inputOf(next_); }
    /// Marks the next frame as run.
    void frameDone() { ++next_; }

    ShownMatch& shown() { return *shown_; }
    /// The sound device of a machine without a sound card, as in the replay tool.
    SoundCallLog& sound() { return sound_; }

private:
    SceneSetup setup_;
    KeyScript script_;
    std::optional<ShownMatch> shown_;
    SoundCallLog sound_;
    std::int64_t next_ = 1;
};
