#pragma once
// A match written down as it is played: each frame's input, as a key script that the
// replay tool plays back. One line per run of equal inputs; what is played is on disk
// within a second, so a crash or a kill loses at most the last one.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "shell/key_script_writer.h"
#include "world/frame_input.h"

/// Longest comment line a recording starts with, in bytes; the rest is cut.
constexpr std::size_t MAX_RECORDING_COMMENT = 1024;

/// Writes a key script while the match runs.
class KeyRecorder {
public:
    /// Milliseconds on a clock that never goes back.
    using Clock = std::function<std::int64_t()>;

    /// The time between flushes, milliseconds.
    static constexpr std::int64_t FLUSH_INTERVAL_MS = 1000;

    /// Uses clock to know when to flush; the default is the machine's steady clock.
    explicit KeyRecorder(Clock clock = Clock());
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    /// Closes the file if it is still open (an error is then not reported).
    ~KeyRecorder();

    /// Creates (or empties) the file at path and writes comment as its first line
    /// after "# ", every byte outside printable ASCII shown as '?', then for a match of
    /// rounds (rounds > 0) the header line that carries them. False with error naming
    /// the path when it cannot be written.
    bool open(const std::string& path, const std::string& comment, std::string& error, int rounds = 0);

    /// Adds the input of the next frame. Writes out what a flush is due for.
    void add(const FrameInput& input);

    /// Writes the last run and closes the file. False with error naming the path when
    /// any write since open failed.
    bool close(std::string& error);

    /// Frames added since open.
    std::int64_t frames() const { return frames_; }

private:
    void write(const std::string& text);
    void flush();

    Clock clock_;
    std::FILE* file_ = nullptr;
    std::string path_;
    int failure_ = 0;             ///< errno of the first failed write, 0 while all went well
    KeyScriptWriter writer_;      ///< the runs, as lines of the script
    std::int64_t frames_ = 0;
    std::int64_t lastFlush_ = 0;  ///< clock at the last flush, ms
};
