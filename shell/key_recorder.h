#pragma once
// A match written down as it is played: each frame's input, as a key script that the
// replay tool plays back. One line per run of equal inputs, a run cut every 70 frames,
// where the lines so far are written out: at the window's 70 frames a second what is
// played is on disk within a second, so a crash or a kill loses at most the last one,
// and since the cuts fall at fixed frames, one match always records the same bytes.

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/key_script_writer.h"
#include "world/frame_input.h"

/// Longest comment line a recording starts with, in bytes; the rest is cut.
constexpr std::size_t MAX_RECORDING_COMMENT = 1024;

/// Writes a key script while the match runs.
class KeyRecorder {
public:
    /// Frames between flushes: a second of the window's frames.
    static constexpr std::int64_t FLUSH_FRAMES = 70;

    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    /// Closes the file if it is still open (an error is then not reported).
    ~KeyRecorder();

    /// Creates (or empties) the file at path and writes comment as its first line
    /// after "# ", every byte outside printable ASCII shown as '?', then for a match of
    /// rounds (rounds > 0) the header line that carries them. False with error naming
    /// the path when it cannot be written.
    bool open(const std::string& path, const std::string& comment, std::string& error, int rounds = 0);

    /// Adds the input of the next frame. After every FLUSH_FRAMES frames, ends the run
    /// under way and writes out the lines gathered.
    void add(const FrameInput& input);

    /// Writes the last run and closes the file. False with error naming the path when
    /// any write since open failed.
    bool close(std::string& error);

    /// Closes the file and removes it: for a run that ended before its first frame,
    /// which leaves no recording behind.
    void discard();

    /// Frames added since open.
    std::int64_t frames() const { return frames_; }

private:
    void write(const std::string& text);
    void flush();

    std::FILE* file_ = nullptr;
    std::string path_;
    int failure_ = 0;             ///< errno of the first failed write, 0 while all went well
    KeyScriptWriter writer_;      ///< the runs, as lines of the script
    std::int64_t frames_ = 0;
};
