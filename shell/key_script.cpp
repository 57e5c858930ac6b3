#include "shell/key_script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "shell/command_line.h"
#include "match/round_rules.h"
#include "shell/text_excerpt.h"

namespace {

// In GameKey order.
const char* const KEY_NAMES[GAME_KEY_COUNT] = {
    "W", "S", "A", "D", "H", "UP", "DOWN", "LEFT", "RIGHT", "SPACE", "BACKSPACE", "ESC",
};

enum class CountRead { Count, NotACount, TooLarge };

// A count is plain decimal digits; signs, points and exponents are not frame counts.
CountRead parseCount(const std::string& word, std::int64_t& count) {
    if (word.empty()) return CountRead::NotACount;
    std::int64_t value = 0;
    bool tooLarge = false;
    for (char c : word) {
        if (c < '0' || c > '9') return CountRead::NotACount;
        if (tooLarge || value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) {
            tooLarge = true;  // still read on: "99...9x" is not a count at all
            continue;
        }
        value = value * 10 + (c - '0');
    }
    if (tooLarge) return CountRead::TooLarge;
    if (value <= 0) return CountRead::NotACount;
    count = value;
    return CountRead::Count;
}

constexpr const char ROUNDS_HEADER[] = "rounds:";

// The rounds of a comment that is a header line ("# rounds: N"): 0 when the comment is
// something else, -1 when it is the header with a number out of range.
int headerRounds(const std::string& comment) {
    std::istringstream words(comment);
    std::string word, number, rest;
    if (!(words >> word) || word != ROUNDS_HEADER) return 0;
    if (!(words >> number) || (words >> rest)) return -1;
    std::int64_t rounds = 0;
    if (parseCount(number, rounds) != CountRead::Count || rounds > MAX_ROUNDS) return -1;
    return static_cast<int>(rounds);
}

enum class LineRead { Line, End, TooLong };

// One line, up to LF, CR or CR LF. Never holds more than MAX_SCRIPT_LINE bytes, so a
// stream without line ends (a device, a damaged file) cannot make it grow. After a CR
// it does not wait for the next byte: afterCr says that an LF opening the next read
// belongs to this line's end.
LineRead readLine(std::istream& in, std::string& line, bool& afterCr) {
    line.clear();
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
        if (afterCr) {
            afterCr = false;
            if (c == '\n') continue;
        }
        if (c == '\n') return LineRead::Line;
        if (c == '\r') {
            afterCr = true;
            return LineRead::Line;
        }
        if (line.size() == MAX_SCRIPT_LINE) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}

}  // namespace

std::string roundsHeaderLine(int rounds) { return "# " + std::string(ROUNDS_HEADER) + " " + std::to_string(rounds) + "\n"; }

const char* scriptKeyName(GameKey key) { return KEY_NAMES[static_cast<int>(key)]; }

bool scriptKey(const std::string& name, GameKey& key) {
    std::string upper = name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        if (upper == KEY_NAMES[k]) {
            key = static_cast<GameKey>(k);
            return true;
        }
    }
    return false;
}

KeyScriptReader::Result KeyScriptReader::next(std::int64_t& count, FrameInput& keys, std::string& error) {
    std::string line;
    for (;;) {
        const LineRead read = readLine(in_, line, afterCr_);
        if (read == LineRead::End) return Result::End;
        const std::string where = "script line " + std::to_string(++number_) + ": ";
        if (read == LineRead::TooLong) {
            error = where + "longer than " + std::to_string(MAX_SCRIPT_LINE) + " bytes";
            return Result::Error;
        }
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            // Only a line that is all comment, before the first frame, is a header.
            const bool header = total_ == 0 && line.find_first_not_of(" \t") == hash;
            const int rounds = header ? headerRounds(line.substr(hash + 1)) : 0;
            if (rounds < 0) {
                error = where + "the rounds of a match are a whole number from 1 to 99";
                return Result::Error;
            }
            if (rounds > 0) rounds_ = rounds;
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;  // blank or only a comment

        const CountRead counted = parseCount(word, count);
        if (counted == CountRead::TooLarge) {
            error = where + "count too large";
            return Result::Error;
        }
        if (counted == CountRead::NotACount) {
            error = where + "count " + quoted(word) + " is not a positive whole number";
            return Result::Error;
        }
        if (count > std::numeric_limits<std::int64_t>::max() - total_) {
            error = where + "the script runs past the largest frame number";
            return Result::Error;
        }
        keys = FrameInput{};
        while (words >> word) {
            GameKey key;
            if (!scriptKey(word, key)) {
                error = where + "unknown key " + quoted(word);
                return Result::Error;
            }
            keys.set(key, true);
        }
        total_ += count;
        return Result::Line;
    }
}

bool KeyScript::parse(std::istream& in, std::string& error, const std::string& name) {
    spans_.clear();
    total_ = 0;
    rounds_ = 0;
    auto fail = [&](const std::string& text) {
        error = text;
        spans_.clear();
        spans_.shrink_to_fit();
        total_ = 0;
        rounds_ = 0;
        return false;
    };
    KeyScriptReader reader(in);
    for (;;) {
        std::int64_t count = 0;
        FrameInput keys;
        const KeyScriptReader::Result read = reader.next(count, keys, error);
        if (read == KeyScriptReader::Result::End) break;
        if (read == KeyScriptReader::Result::Error) return fail(error);
        Span span{total_ + count, keys};
        total_ = span.end;
        // Neighbouring lines with the same keys are one span, so long scripts look up fast.
        if (!spans_.empty() && spans_.back().keys == span.keys) {
            spans_.back().end = span.end;
        } else {
            spans_.push_back(span);
        }
    }
    rounds_ = reader.rounds();
    if (in.bad()) {
        const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
        return fail("cannot read script " + quoted(name, PATH_EXCERPT_LENGTH) + reason);
    }
    return true;
}

FrameInput KeyScript::inputOf(std::int64_t frame) const {
    if (frame < 1 || frame > total_) return FrameInput{};
    // Finds the first span whose end is not before frame: with ends 3 and 5, frame 3 gives the
    // first and frame 4 the second. The last end equals total_, so the range check above
    // guarantees a span is found.
    const auto span = std::lower_bound(spans_.begin(), spans_.end(), frame,
                                       [](const Span& s, std::int64_t f) { return s.end < f; });
    return span->keys;
}

bool loadKeyScript(const char* program, const char* option, const std::string& path, KeyScript& script,
                   std::string& message) {
    const std::string lead = std::string(program) + ": " + (option ? std::string(option) + ": " : std::string());
    const std::string help = std::string(" (see ") + program + " --help)";
    // Named as the option's value where there is one, else as the script it is.
    const std::string cannotRead =
        std::string("cannot read ") + (option ? "" : "script ") + quoted(path, PATH_EXCERPT_LENGTH) + ": ";
    std::string error;
    bool read = false;
    if (path == "-") {
        read = script.parse(std::cin, error, "-");
    } else {
        struct stat info {};
        errno = 0;
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) errno = EISDIR;
        std::ifstream file;
        if (errno == 0) file.open(path, std::ios::binary);
        if (errno != 0 || !file) {
            message = lead + cannotRead + std::strerror(errno != 0 ? errno : EIO) + help;
            return false;
        }
        read = script.parse(file, error, path);
    }
    if (!read) message = lead + error + help;
    return read;
}

bool matchRounds(const char* program, int optionRounds, const KeyScript* script, int& rounds, std::string& message) {
    const int scripted = script ? script->rounds() : 0;
    if (optionRounds > 0 && scripted > 0 && optionRounds != scripted) {
        message = optionError(program, "--rounds", std::to_string(optionRounds) + " differs from the script's rounds, " +
                                                       std::to_string(scripted));
        return false;
    }
    rounds = optionRounds > 0 ? optionRounds : scripted;
    return true;
}
