#pragma once
// A written key timeline: lines of "COUNT [KEY ...]", each holding its keys for COUNT
// frames, frames numbered from 1 in script order.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

/// The library key code of a script key name (any case), or -1 for a name we do not know.
int scriptKeyCode(const std::string& name);

class KeyScript {
public:
    /// Reads a whole script. On a bad line returns false with error set to
    /// "script line N: ..."; the script is then empty. name is the script's name in the
    /// message for a stream that cannot be read.
    bool parse(std::istream& in, std::string& error, const std::string& name = "-");

    /// Frames the script covers.
    std::int64_t frames() const { return total_; }

    /// Key codes held in frame f (from 1); none past the end of the script.
    const std::vector<int>& keysOf(std::int64_t frame) const;

private:
    struct Span {
        std::int64_t end;  ///< last frame of the span
        std::vector<int> keys;
    };
    std::vector<Span> spans_;
    std::int64_t total_ = 0;
    std::vector<int> none_;
};
