#pragma once
// A written key timeline: lines of "COUNT [KEY ...]", each holding its keys for COUNT
// frames, frames numbered from 1 in script order. The replay tool plays one; the game
// watches and records them.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "world/input_source.h"

/// The script's name of a game key: "W" ... "SPACE", "BACKSPACE", "ESC".
const char* scriptKeyName(GameKey key);

/// The game key a script names (any case); false for a name we do not know.
bool scriptKey(const std::string& name, GameKey& key);

class KeyScript {
public:
    /// Reads a whole script. On a bad line returns false with error set to
    /// "script line N: ..."; the script is then empty. name is the script's name in the
    /// message for a stream that cannot be read.
    bool parse(std::istream& in, std::string& error, const std::string& name = "-");

    /// Frames the script covers.
    std::int64_t frames() const { return total_; }

    /// Keys held in frame f (from 1); none past the end of the script.
    FrameInput inputOf(std::int64_t frame) const;

private:
    struct Span {
        std::int64_t end;  ///< last frame of the span
        FrameInput keys;
    };
    std::vector<Span> spans_;
    std::int64_t total_ = 0;
};

/// A script as a source of the frames' keys; frames past its end hold none.
class ScriptInput : public InputSource {
public:
    /// The script must outlive the source.
    explicit ScriptInput(const KeyScript& script) : script_(script) {}
    FrameInput next(std::int64_t frame) override { return script_.inputOf(frame); }

private:
    const KeyScript& script_;
};
