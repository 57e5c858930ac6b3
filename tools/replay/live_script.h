#pragma once
// A key script read as it comes, for another program that flies a player frame by
// frame: each frame's keys are read only when that frame is about to run, so the
// program can first read the trace of the frame before.

#include <cstdint>
#include <istream>
#include <string>

#include "shell/key_script.h"
#include "world/input_source.h"

class LiveScriptInput : public InputSource {
public:
    /// in must outlive the source.
    explicit LiveScriptInput(std::istream& in) : reader_(in) {}

    /// The keys of frame, reading lines until one covers it; none once the stream has
    /// ended or held a bad line (see ended() and error()).
    FrameInput next(std::int64_t frame) override;

    /// True once a frame was asked for that the stream ended before.
    bool ended() const { return ended_; }
    /// "script line N: ..." once a bad line was read; empty otherwise.
    const std::string& error() const { return error_; }

private:
    KeyScriptReader reader_;
    FrameInput keys_;             // of the last line read
    bool ended_ = false;
    std::string error_;
};
