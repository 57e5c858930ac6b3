#include "shell/key_recorder.h"

#include <cerrno>
#include <cstring>

#include "shell/key_script.h"
#include "shell/text_excerpt.h"

namespace {

// A failed write that left errno unset still counts as one.
int lastError() { return errno != 0 ? errno : EIO; }

std::string named(const std::string& path) { return quoted(path, PATH_EXCERPT_LENGTH); }

}  // namespace

KeyRecorder::~KeyRecorder() {
    std::string ignored;
    if (file_) close(ignored);
}

bool KeyRecorder::open(const std::string& path, const std::string& comment, std::string& error, int rounds) {
    if (file_) close(error);
    path_ = path;
    failure_ = 0;
    writer_ = KeyScriptWriter();
    frames_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording " + named(path) + ": " + std::strerror(errno);
        return false;
    }
    // Lines are gathered here and handed over FLUSH_FRAMES frames at a time, each batch
    // in one write: a kill between two writes leaves whole lines, a script that plays.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // A line break in a path would end the comment and leave a bad script line behind.
    write("# " + printableExcerpt(comment, MAX_RECORDING_COMMENT) + "\n");
    if (rounds > 0) write(roundsHeaderLine(rounds));
    flush();  // the file is a valid, empty script from the start
    if (failure_ != 0) {
        error = "cannot write the recording " + named(path) + ": " + std::strerror(failure_);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void KeyRecorder::add(const FrameInput& input) {
    if (!file_) return;
    writer_.add(FrameInput{static_cast<std::uint16_t>(input.held & FrameInput::ALL_MASK)});
    ++frames_;
    if (frames_ % FLUSH_FRAMES != 0) return;
    // A long run is cut here rather than held back: two lines with the same keys replay
    // as one run.
    write(writer_.takeLines(true));
    flush();
}

bool KeyRecorder::close(std::string& error) {
    if (!file_) return true;  // never opened, or its failure was reported by open
    write(writer_.takeLines(true));
    flush();
    errno = 0;
    if (std::fclose(file_) != 0 && failure_ == 0) failure_ = lastError();
    file_ = nullptr;
    if (failure_ != 0) {
        error = "writing the recording " + named(path_) + " failed: " + std::strerror(failure_);
        return false;
    }
    return true;
}

void KeyRecorder::discard() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(path_.c_str());
}

void KeyRecorder::write(const std::string& text) {
    if (text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() && failure_ == 0) failure_ = lastError();
}

void KeyRecorder::flush() {
    errno = 0;
    if (std::fflush(file_) != 0 && failure_ == 0) failure_ = lastError();
}
