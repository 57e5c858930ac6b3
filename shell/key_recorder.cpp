#include "shell/key_recorder.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "shell/text_excerpt.h"

namespace {

// The script's key names, in GameKey order.
const char* const KEY_NAMES[GAME_KEY_COUNT] = {"W",    "S",    "A",     "D",     "H",         "UP",
                                               "DOWN", "LEFT", "RIGHT", "SPACE", "BACKSPACE", "ESC"};

// A failed write that left errno unset still counts as one.
int lastError() { return errno != 0 ? errno : EIO; }

std::int64_t steadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace

std::string keyScriptLine(std::int64_t count, std::uint16_t held) {
    std::string line = std::to_string(count);
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        if (held >> k & 1u) {
            line += ' ';
            line += KEY_NAMES[k];
        }
    }
    line += '\n';
    return line;
}

KeyRecorder::KeyRecorder(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyMilliseconds)) {}

KeyRecorder::~KeyRecorder() {
    std::string ignored;
    if (file_) close(ignored);
}

bool KeyRecorder::open(const std::string& path, const std::string& comment, std::string& error) {
    if (file_) close(error);
    path_ = path;
    failure_ = 0;
    runLength_ = 0;
    frames_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording '" + printableExcerpt(path) + "': " + std::strerror(errno);
        return false;
    }
    // A line break in a path would end the comment and leave a bad script line behind.
    const std::string line = "# " + printableExcerpt(comment, MAX_RECORDING_COMMENT) + "\n";
    errno = 0;
    if (std::fputs(line.c_str(), file_) == EOF) failure_ = lastError();
    lastFlush_ = clock_();
    flush();  // the file is a valid, empty script from the start
    if (failure_ != 0) {
        error = "cannot write the recording '" + printableExcerpt(path) + "': " + std::strerror(failure_);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void KeyRecorder::add(const FrameInput& input) {
    if (!file_) return;
    const std::uint16_t keys = input.held & FrameInput::ALL_MASK;
    if (runLength_ > 0 && keys != runKeys_) writeRun();
    runKeys_ = keys;
    ++runLength_;
    ++frames_;
    const std::int64_t now = clock_();
    if (now - lastFlush_ >= FLUSH_INTERVAL_MS) {
        // A long run is cut here rather than held back: two lines with the same keys
        // replay as one run.
        writeRun();
        flush();
        lastFlush_ = now;
    }
}

bool KeyRecorder::close(std::string& error) {
    if (!file_) return true;  // never opened, or its failure was reported by open
    writeRun();
    flush();
    errno = 0;
    if (std::fclose(file_) != 0 && failure_ == 0) failure_ = lastError();
    file_ = nullptr;
    if (failure_ != 0) {
        error = "writing the recording '" + printableExcerpt(path_) + "' failed: " + std::strerror(failure_);
        return false;
    }
    return true;
}

void KeyRecorder::writeRun() {
    if (runLength_ == 0) return;
    const std::string line = keyScriptLine(runLength_, runKeys_);
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() && failure_ == 0) failure_ = lastError();
    runLength_ = 0;
}

void KeyRecorder::flush() {
    errno = 0;
    if (std::fflush(file_) != 0 && failure_ == 0) failure_ = lastError();
}
