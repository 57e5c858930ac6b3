#pragma once
// The replay tool as a headless network player: its own player's keys from its script
// (frame f of the script is its player's keys of frame f of the match, whatever the
// input delay), the other player's from the other machine, the game's pace, and every
// frame traced once both machines have settled it.

#include <cstdint>
#include <functional>
#include <string>

#include "tools/replay/replay_options.h"
#include "tools/replay/replay_run.h"
#include "world/input_source.h"

struct BITMAP;

/// What the headless player is asked to keep of each frame.
struct NetReplayPlan {
    std::int64_t lastFrame = 0;  ///< the match ends after this frame, or earlier by Escape on either side
    bool trace = false;          ///< make each frame's trace line
    /// Whether a frame's picture is wanted.
    std::function<bool(std::int64_t frame)> wantsPicture;
    /// A frame settled by both machines, in order: the input it ran with (both players'
    /// keys, this machine's Backspace and Escape), its trace line (empty without trace)
    /// and its picture (nullptr when not wanted, or when there was no memory for it).
    std::function<void(std::int64_t frame, const FrameInput& input, const std::string& line, BITMAP* picture)> settled;
};

/// Plays the network match of options (--host or --join) on run, which has started,
/// this machine's keys from input. Says on standard error what the match came to (a
/// message when there is one, then the "net:" summary of a match that began). Returns the
/// exit status: 0 when either side ended it (Escape, the end of a script), 1 when it
/// could not start or go on. settledFrames is the number of frames both machines settled.
int playNetworkReplay(const ReplayOptions& options, InputSource& input, ReplayRun& run, const NetReplayPlan& plan,
                      std::int64_t& settledFrames);
