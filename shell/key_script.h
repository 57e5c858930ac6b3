#pragma once
// A written key timeline: lines of "COUNT [KEY ...]", each holding its keys for COUNT
// frames, frames numbered from 1 in script order. The replay tool plays one; the game
// watches and records them.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "world/input_source.h"

/// The script's name of a game key: "W" ... "SPACE", "BACKSPACE", "ESC".
const char* scriptKeyName(GameKey key);

/// The game key a script names (any case); false for a name we do not know.
bool scriptKey(const std::string& name, GameKey& key);

/// Longest script line, in bytes, line end excluded: far more than any real line
/// (a recording's comment is at most about 1 KB), and a bound on what one read holds.
constexpr std::size_t MAX_SCRIPT_LINE = 4096;

/// A script read one line at a time, as it comes: the replay tool's live mode reads
/// each line only when the frames before it have been played.
class KeyScriptReader {
public:
    enum class Result { Line, End, Error };

    /// in must outlive the reader.
    explicit KeyScriptReader(std::istream& in) : in_(in) {}

    /// The next line that holds frames: its count and keys. End at the end of the
    /// stream; Error with error set to "script line N: ..." for a bad line. A CR ends
    /// its line at once, so a line is handed over without waiting for what follows it.
    Result next(std::int64_t& count, FrameInput& keys, std::string& error);

    /// Frames of the lines read so far.
    std::int64_t frames() const { return total_; }
    /// The rounds of a "# rounds: N" header read so far; 0 for none.
    int rounds() const { return rounds_; }

private:
    std::istream& in_;
    long number_ = 0;
    std::int64_t total_ = 0;
    int rounds_ = 0;
    bool afterCr_ = false;  // an LF right after a CR ends no line of its own
};

/// The comment that says a script is a match of rounds, "# rounds: N", as a recording
/// writes it before its first frame; newline included.
std::string roundsHeaderLine(int rounds);

class KeyScript {
public:
    /// Reads a whole script. A line ends at LF, CR or CR LF. On a bad line (or one
    /// longer than MAX_SCRIPT_LINE, where reading stops) returns false with error set to
    /// "script line N: ..." ("count too large" for a count beyond any frame number),
    /// quoting at most a short printable excerpt; the script is then
    /// empty. name is the script's name in the message for a stream that cannot be read.
    bool parse(std::istream& in, std::string& error, const std::string& name = "-");

    /// Frames the script covers.
    std::int64_t frames() const { return total_; }

    /// The rounds of its header line ("# rounds: N" before the first frame line, N from
    /// 1 to 99); 0 for a script without one.
    int rounds() const { return rounds_; }

    /// Keys held in frame f (from 1); none past the end of the script.
    FrameInput inputOf(std::int64_t frame) const;

private:
    struct Span {
        std::int64_t end;  ///< last frame of the span
        FrameInput keys;
    };
    std::vector<Span> spans_;
    std::int64_t total_ = 0;
    int rounds_ = 0;
};

/// Reads the script at path ("-": standard input) for program, given with option (or
/// nullptr for a script given as it stands): false with message set to one line,
/// "PROGRAM: OPTION: script line N: ... (see PROGRAM --help)" or "PROGRAM: OPTION: cannot
/// read 'PATH': REASON (see PROGRAM --help)"; without an option, "PROGRAM: script line
/// N: ..." and "PROGRAM: cannot read script 'PATH': REASON".
bool loadKeyScript(const char* program, const char* option, const std::string& path, KeyScript& script,
                   std::string& message);

/// The rounds a match plays to, from --rounds (0 when not given) and the script it
/// plays (nullptr for none): the option's, else the script's header's. False with
/// message set to one line naming --rounds for program when both are given and differ.
bool matchRounds(const char* program, int optionRounds, const KeyScript* script, int& rounds, std::string& message);

/// A script as a source of the frames' keys; frames past its end hold none.
class ScriptInput : public InputSource {
public:
    /// The script must outlive the source.
    explicit ScriptInput(const KeyScript& script) : script_(script) {}
    FrameInput next(std::int64_t frame) override { return script_.inputOf(frame); }

private:
    const KeyScript& script_;
};
