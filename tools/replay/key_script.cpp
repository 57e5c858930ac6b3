/*
 * Turns a text timeline of key presses into sorted spans and answers which keys are down at a
 * given frame. Parsing handles one line at a time: a count becomes the span's last frame, and the
 * key names become codes through a fixed table. Lookups then binary-search those ends. A failed
 * parse leaves no spans and a zero total, so each lookup gives the empty key list.
 */
#include "tools/replay/key_script.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>

namespace {

struct KeyName {
    const char* name;
    int code;
};

const KeyName KEY_NAMES[] = {
    {"W", KEY_W},         {"S", KEY_S},         {"A", KEY_A},         {"D", KEY_D},
    {"H", KEY_H},         {"UP", KEY_UP},       {"DOWN", KEY_DOWN},   {"LEFT", KEY_LEFT},
    {"RIGHT", KEY_RIGHT}, {"SPACE", KEY_SPACE}, {"BACKSPACE", KEY_BACKSPACE}, {"ESC", KEY_ESC},
};

// A count is plain decimal digits; signs, points and exponents are not frame counts.
bool parseCount(const std::string& word, std::int64_t& count) {
    if (word.empty()) return false;
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        // Tests before multiplying, so the value never overflows. At 922337203685477580 a further
        // 7 is accepted and gives the 64-bit maximum, while an 8 is refused.
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return false;
        value = value * 10 + (c - '0');
    }
    if (value <= 0) return false;
    count = value;
    return true;
}

}  // namespace

int scriptKeyCode(const std::string& name) {
    std::string upper = name;
    // The unsigned char cast matters: toupper is undefined for negative values, which a plain char
    // may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const KeyName& k : KEY_NAMES) {
        if (upper == k.name) return k.code;
    }
    return -1;
}

bool KeyScript::parse(std::istream& in, std::string& error, const std::string& name) {
    spans_.clear();
    total_ = 0;
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;  // blank or only a comment

        const std::string where = "script line " + std::to_string(number) + ": ";
        std::int64_t count = 0;
        if (!parseCount(word, count)) {
            error = where + "count '" + word + "' is not a positive whole number";
            spans_.clear();
            total_ = 0;
            return false;
        }
        if (count > std::numeric_limits<std::int64_t>::max() - total_) {
            error = where + "the script runs past the largest frame number";
            spans_.clear();
            total_ = 0;
            return false;
        }
        // The end is inclusive and cumulative: "3 W" then "2 A" gives ends 3 and 5.
        Span span{total_ + count, {}};
        while (words >> word) {
            const int code = scriptKeyCode(word);
            if (code < 0) {
                error = where + "unknown key '" + word + "'";
                spans_.clear();
                total_ = 0;
                return false;
            }
            // Repeats are dropped but written order stays, so "W A" and "A W" are not merged
            // below.
            if (std::find(span.keys.begin(), span.keys.end(), code) == span.keys.end()) span.keys.push_back(code);
        }
        total_ = span.end;
        // Neighbouring lines with the same keys are one span, so long scripts look up fast.
        if (!spans_.empty() && spans_.back().keys == span.keys) {
            spans_.back().end = span.end;
        } else {
            spans_.push_back(std::move(span));
        }
    }
    // End of input also stops getline; only the bad state means that reading failed.
    if (in.bad()) {
        error = "cannot read script '" + name + "'";
        spans_.clear();
        total_ = 0;
        return false;
    }
    return true;
}

const std::vector<int>& KeyScript::keysOf(std::int64_t frame) const {
    if (frame < 1 || frame > total_) return none_;
    // With ends 3 and 5, frame 3 finds the first span and frame 4 the second. The range check
    // guarantees a hit, since the last end equals the total.
    const auto span = std::lower_bound(spans_.begin(), spans_.end(), frame,
                                       [](const Span& s, std::int64_t f) { return s.end < f; });
    return span->keys;
}
