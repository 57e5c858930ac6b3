/*
 * Tests the path of key input, from the keyboard or a text script through merging of sources to
 * the frame loop, and back from frames to script text. Sources answer for a frame number counted
 * from 1, and a list-backed source records the numbers it was asked for, so the tests can check
 * the count and order of reads as well as the keys. Keyboard tests share Allegro's key array and
 * the noted key events, so they clear the array and drain old events before relying on either.
 * Script tests parse from memory, except those on load errors, which need real paths.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "shell/frame_loop.h"
#include "shell/key_script.h"
#include "shell/key_script_writer.h"
#include "shell/keyboard_input.h"
#include "world/split_input.h"

#include "test_support.h"

namespace {

// Answers from a list, one entry per frame, and counts how often it is asked.
class ListInput : public InputSource {
public:
    explicit ListInput(std::vector<FrameInput> frames) : frames_(std::move(frames)) {}
    FrameInput next(std::int64_t frame) override {
        asked.push_back(frame);
        return at(frame);
    }
    // Frame 1 is entry 0 of the list. Frame 0 and frames past the end give no keys, so a short
    // list stands for a source that falls silent. Unlike next, this leaves no trace in asked, so a
    // test can look up a frame's keys without disturbing the count.
    FrameInput at(std::int64_t frame) const {
        return frame >= 1 && frame <= static_cast<std::int64_t>(frames_.size()) ? frames_[frame - 1] : FrameInput{};
    }
    std::vector<std::int64_t> asked;

private:
    std::vector<FrameInput> frames_;
};

const FrameInput EVERY_KEY{FrameInput::ALL_MASK};

TEST(SplitInput, EachPlayerGetsTheKeysOfItsOwnSource) {
    // Each source holds every key; only its own part's keys come through.
    ListInput one({EVERY_KEY}), two({held({GameKey::UP, GameKey::H, GameKey::ESC})}), machine({EVERY_KEY});
    SplitInput split(one, two, machine);
    const FrameInput merged = split.next(1);
    EXPECT_EQ(merged.player(1), EVERY_KEY.player(1));
    EXPECT_EQ(merged.player(2), (PlayerKeys{true, false, false, false, false})) << "Up only: H and Esc are not its";
    EXPECT_TRUE(merged.has(GameKey::BACKSPACE));
    EXPECT_TRUE(merged.has(GameKey::ESC));

    // Player 1's keys held by the second source, the machine's by nobody.
    ListInput none({FrameInput{}});
    // Here the source with all keys sits in player 2's place only, so nothing but player 2's bits
    // may come through.
    SplitInput other(none, one, none);
    EXPECT_EQ(other.next(1), FrameInput{FrameInput::PLAYER2_MASK});
}

// One source may serve player 1 and the machine at once. It must still be read once per frame,
// because a read can use something up: the keyboard reports a short tap in one read only, so a
// second read for the same frame would miss it. In frame 1 only the shared source holds keys, in
// frame 2 only the other one, which shows that neither answer is kept over to the next frame.
TEST(SplitInput, ASourceBehindSeveralPartsIsAskedOncePerFrame) {
    ListInput shared({EVERY_KEY, FrameInput{}}), two({FrameInput{}, EVERY_KEY});
    SplitInput split(shared, two, shared);
    EXPECT_EQ(split.next(1), FrameInput{FrameInput::PLAYER1_MASK | FrameInput::MACHINE_MASK});
    EXPECT_EQ(split.next(2), FrameInput{FrameInput::PLAYER2_MASK});
    EXPECT_EQ(shared.asked, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(two.asked, (std::vector<std::int64_t>{1, 2}));

    ListInput all({EVERY_KEY});
    SplitInput same(all, all, all);
    EXPECT_EQ(same.next(1), EVERY_KEY);
    EXPECT_EQ(all.asked.size(), 1u);
}

TEST(KeyboardInput, ReadsTheTwelveKeysOfTheLibrarysArrayAndNoOther) {
    // Entry k is the library code for the GameKey with value k, so the order must follow that
    // enum. The table is written out here to give libraryKeyCode something independent to be
    // compared with below.
    const int codes[GAME_KEY_COUNT] = {23, 19, 1, 4, 8, 84, 85, 82, 83, 75, KEY_BACKSPACE, KEY_ESC};
    KeyboardInput keyboard;
    for (int code = 0; code < KEY_MAX; ++code) {
        // Exactly one code is down in each pass. For a code outside the table the expected input
        // stays empty, which proves that other keys are ignored.
        for (int k = 0; k < KEY_MAX; ++k) key[k] = k == code;
        FrameInput expected;
        for (int k = 0; k < GAME_KEY_COUNT; ++k) {
            if (codes[k] == code) expected.set(static_cast<GameKey>(k), true);
        }
        EXPECT_EQ(keyboard.next(1), expected) << "key code " << code;
    }
    for (int k = 0; k < GAME_KEY_COUNT; ++k) EXPECT_EQ(libraryKeyCode(static_cast<GameKey>(k)), codes[k]);
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
}

TEST(KeyboardInput, AKeyTappedBetweenTwoReadsIsHeldInTheNextReadOnly) {
    // Allegro's low-level keyboard callback passes the scan code with this bit set when a key goes
    // up.
    const int released = 0x80;
    KeyboardInput keyboard;
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    keyboard.next(1);  // nothing noted from before
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        const GameKey game = static_cast<GameKey>(k);
        const int code = libraryKeyCode(game);
        // Down and up again between two reads: the key array shows it up by then.
        noteKeyEvent(code);
        noteKeyEvent(code | released);
        EXPECT_EQ(keyboard.next(2), held({game})) << scriptKeyName(game);
        EXPECT_EQ(keyboard.next(3), FrameInput{}) << scriptKeyName(game) << " held a second frame";
    }
    // Only a key going down counts, and only the game's keys.
    noteKeyEvent(KEY_H | released);
    noteKeyEvent(KEY_Q);
    noteKeyEvent(KEY_Q | released);
    EXPECT_EQ(keyboard.next(4), FrameInput{});
    // Several taps at once, beside a key held throughout: each in the next read.
    key[KEY_W] = 1;
    noteKeyEvent(KEY_ESC);
    noteKeyEvent(KEY_SPACE);
    noteKeyEvent(KEY_SPACE | released);
    // W comes from the array, Esc and Space from the noted events. The next read drops both, even
    // though no release of Esc was noted, because the array never showed it down.
    EXPECT_EQ(keyboard.next(5), held({GameKey::W, GameKey::ESC, GameKey::SPACE}));
    EXPECT_EQ(keyboard.next(6), held({GameKey::W}));
    key[KEY_W] = 0;
}

// Frame 1's keys are read before anything is played, so Esc there gives 0 frames. From then on a
// frame is played with its own keys first and Esc ends the loop after it: with Esc in frame 3,
// frames 1, 2 and 3 are played and the result is 3.
TEST(FrameLoop, EscapeIsTestedOnFrameOnesKeysFirstThenOnEachFramesOwn) {
    struct Case {
        const char* name;
        std::vector<FrameInput> keys;
        std::int64_t lastFrame;
        std::int64_t played;
    };
    const FrameInput esc = held({GameKey::ESC});
    const Case cases[] = {
        {"escape in frame 1: no frame", {esc}, 10, 0},
        {"escape in frame 3: that frame is played", {{}, {}, esc, {}}, 10, 3},
        {"no escape: up to the last frame", {}, 4, 4},
        {"no frame asked for", {esc}, 0, 0},
    };
    for (const Case& c : cases) {
        ListInput source(c.keys);
        std::vector<std::int64_t> played;
        const std::int64_t n = runFrameLoop(source, c.lastFrame, [&](std::int64_t f, const FrameInput& keys) {
            played.push_back(f);
            EXPECT_EQ(keys, source.at(f)) << c.name << ": frame " << f << " is played with its own keys";
            return true;
        });
        EXPECT_EQ(n, c.played) << c.name;
        EXPECT_EQ(static_cast<std::int64_t>(played.size()), c.played) << c.name;
        // Asked once per frame, before it; after the last frame played, no more.
        std::vector<std::int64_t> expected;
        // Reads equal frames played, except that Esc in frame 1 costs one read with none played.
        // With a last frame of 0 not even that read takes place.
        for (std::int64_t f = 1; f <= std::max<std::int64_t>(c.played, c.lastFrame > 0 ? 1 : 0); ++f) expected.push_back(f);
        EXPECT_EQ(source.asked, expected) << c.name;
    }
}

// The frame whose callback returns false still counts as played: f < 5 first fails at frame 5, so
// the result is 5 and not 4.
TEST(FrameLoop, PlayFrameCanStopTheLoop) {
    ListInput source({});
    const std::int64_t n = runFrameLoop(source, 100, [](std::int64_t f, const FrameInput&) { return f < 5; });
    EXPECT_EQ(n, 5);
}

// Lines follow one another in time: 2 frames of W and Space, 1 of Backspace, 3 with no key, 1 of
// Esc and Up, 7 in all. Comments and blank lines take no frame, and key names match in either
// case.
TEST(KeyScript, ScriptLinesGiveEachFrameItsKeys) {
    std::istringstream text("# comment\n2 w Space\n\n1 BACKSPACE  # press\n3\n1 esc up\n");
    KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    EXPECT_EQ(script.frames(), 7);
    const FrameInput expected[] = {held({GameKey::W, GameKey::SPACE}), held({GameKey::W, GameKey::SPACE}),
                                   held({GameKey::BACKSPACE}), {}, {}, {}, held({GameKey::ESC, GameKey::UP})};
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(script.inputOf(f), expected[f - 1]) << "frame " << f;
    EXPECT_EQ(script.inputOf(8), FrameInput{}) << "past the end nothing is held";
    EXPECT_EQ(script.inputOf(0), FrameInput{});
}

TEST(KeyScript, BadLinesAreNamed) {
    const std::pair<std::string, std::string> cases[] = {
        {"1 W\n2 Q\n", "script line 2: unknown key 'Q'"},
        {"\n0 W\n", "script line 2: count '0' is not a positive whole number"},
        {"-3\n", "script line 1: count '-3' is not a positive whole number"},
        {"1.5 W\n", "script line 1: count '1.5' is not a positive whole number"},
        // Past the largest frame number: too large, not "not a number".
        {"99999999999999999999 W\n", "script line 1: count too large"},
        {"1\n9223372036854775808\n", "script line 2: count too large"},
        {"99999999999999999999x\n", "script line 1: count '99999999999999999999x' is not a positive whole number"},
        // Only a short, printable excerpt of the offending word is quoted.
        {"1 \x1b[2J\x07\xc3\xa9QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ\n",
         "script line 1: unknown key '?[2J???" + std::string(33, 'Q') + "...'"},
        {"1 W\n2 " + std::string(MAX_SCRIPT_LINE, 'A') + "\n", "script line 2: longer than 4096 bytes"},
        {"# " + std::string(MAX_SCRIPT_LINE - 2, '#') + "\n1 Q\n", "script line 2: unknown key 'Q'"},
        {"# recorded\n# rounds: 0\n1\n", "script line 2: the rounds of a match are a whole number from 1 to 99"},
        {"# rounds: 100\n", "script line 1: the rounds of a match are a whole number from 1 to 99"},
        {"# rounds: three\n", "script line 1: the rounds of a match are a whole number from 1 to 99"},
        {"# rounds: 3 5\n", "script line 1: the rounds of a match are a whole number from 1 to 99"},
    };
    for (const auto& c : cases) {
        std::istringstream text(c.first);
        KeyScript script;
        std::string error;
        EXPECT_FALSE(script.parse(text, error));
        EXPECT_EQ(error, c.second);
        // A failed parse leaves no frames behind, even when good lines came before the bad one, as
        // in "1 W" followed by "2 Q".
        EXPECT_EQ(script.frames(), 0);
    }
}

// Only an all-comment "rounds:" line before the first frame is the header; anywhere
// else it is a comment like any other.
TEST(KeyScript, TheRoundsHeaderIsReadBeforeTheFirstFrameOnly) {
    // The second value is what rounds() must give, 0 meaning no header. Spaces around the word and
    // a CR before the LF are accepted, capitals are not.
    const std::pair<std::string, int> cases[] = {
        {"# recorded by vorlanth 1.0 with --rounds 3\n# rounds: 3\n5 W\n", 3},
        {"  #rounds:   99  \r\n1\n", 99},
        {roundsHeaderLine(7) + "1\n", 7},
        {"1\n# rounds: 3\n1\n", 0},
        {"1 W # rounds: 3\n", 0},
        {"# the rounds: 3\n1\n", 0},
        {"# ROUNDS: 3\n1\n", 0},
        {"5 W\n", 0},
    };
    for (const auto& c : cases) {
        std::istringstream text(c.first);
        KeyScript script;
        std::string error;
        ASSERT_TRUE(script.parse(text, error)) << c.first << ": " << error;
        EXPECT_EQ(script.rounds(), c.second) << c.first;
        EXPECT_GE(script.frames(), 1) << "the header holds no frame";
    }
}

TEST(KeyScript, ALoadThatFailsNamesTheOptionAndTheReason) {
    const std::string folder = testing::TempDir();
    const std::string missing = folder + "no-such.keys";
    struct Case {
        const char* option;
        std::string path;
        std::string message;
    };
    // The expected reasons are the system's own error texts. Without an option name the message
    // speaks of a script instead.
    const Case cases[] = {
        {"--watch", missing, "vorlanth: --watch: cannot read '" + missing + "': No such file or directory"},
        {"--watch", folder, "vorlanth: --watch: cannot read '" + folder + "': Is a directory"},
        {nullptr, missing, "vorlanth: cannot read script '" + missing + "': No such file or directory"},
        {nullptr, folder, "vorlanth: cannot read script '" + folder + "': Is a directory"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string message;
        EXPECT_FALSE(loadKeyScript("vorlanth", c.option, c.path, script, message));
        EXPECT_EQ(message, c.message + " (see vorlanth --help)");
    }
}

// The same 6 frames (2, 1 and 3) must come out of each text. The last one mixes the line ends and
// has none after its final line, which must still count.
TEST(KeyScript, LinesEndAtLfCrOrCrLf) {
    const char* texts[] = {"2 W\n1\n3 UP\n", "2 W\r1\r3 UP\r", "2 W\r\n1\r\n3 UP\r\n", "2 W\r\n1\r3 UP"};
    for (const char* t : texts) {
        std::istringstream text(t);
        KeyScript script;
        std::string error;
        ASSERT_TRUE(script.parse(text, error)) << error;
        ASSERT_EQ(script.frames(), 6) << t;
        EXPECT_EQ(script.inputOf(2), held({GameKey::W}));
        EXPECT_EQ(script.inputOf(3), FrameInput{});
        EXPECT_EQ(script.inputOf(6), held({GameKey::UP}));
    }
    // A CR LF is one line end: line numbers count as an editor shows them.
    std::istringstream text("1\r\n\r\n1 Q\r\n");
    KeyScript script;
    std::string error;
    EXPECT_FALSE(script.parse(text, error));
    EXPECT_EQ(error, "script line 3: unknown key 'Q'");
}

// Zero bytes without end, as /dev/zero gives them, counting how many were taken.
class EndlessZeros : public std::streambuf {
public:
    std::size_t taken = 0;

protected:
    // Refills by pointing the stream at the same block again. The returned 0 is the first byte as
    // a character, not end of file, so a reader never sees this stream end.
    int_type underflow() override {
        taken += sizeof block_;
        setg(block_, block_, block_ + sizeof block_);
        return 0;
    }

private:
    char block_[512] = {};
};

TEST(KeyScript, AStreamWithoutLineEndsIsRefusedAfterOneLongLine) {
    EndlessZeros zeros;
    std::istream in(&zeros);
    KeyScript script;
    std::string error;
    EXPECT_FALSE(script.parse(in, error));
    EXPECT_EQ(error, "script line 1: longer than 4096 bytes");
    // The parser must give up soon after the limit instead of gathering the line first. Byte 4097
    // lies in the ninth block of 512, so 4608 bytes are enough to notice, and the bound of 5120
    // leaves one block to spare.
    EXPECT_LE(zeros.taken, MAX_SCRIPT_LINE + 1024);
}

TEST(KeyScriptWriter, RunsOfFramesBecomeLinesThatReadBackTheSame) {
    std::vector<FrameInput> frames;
    for (int f = 0; f < 40; ++f) {
        FrameInput in;
        if (f >= 5 && f < 20) in.set(GameKey::W, true);
        if (f >= 10 && f < 12) in.set(GameKey::SPACE, true);
        if (f == 30) in = FrameInput{FrameInput::ALL_MASK};
        frames.push_back(in);
    }
    KeyScriptWriter writer;
    std::string script;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        writer.add(frames[f]);
        // Passing true also hands out the run still open. The writer then starts a new line for
        // the same keys, here 6 quiet frames and later 4, which read back as the same 10.
        if (f == 25) script += writer.takeLines(true);  // a flush in the middle of a run
    }
    script += writer.takeLines(true);
    // The flush splits the quiet run of frames 21 ... 30 in two.
    EXPECT_EQ(script, "5\n5 W\n2 W SPACE\n8 W\n6\n4\n1 W S A D H UP DOWN LEFT RIGHT SPACE BACKSPACE ESC\n9\n");

    std::istringstream text(script);
    KeyScript read;
    std::string error;
    ASSERT_TRUE(read.parse(text, error)) << error;
    ASSERT_EQ(read.frames(), 40);
    for (int f = 1; f <= 40; ++f) EXPECT_EQ(read.inputOf(f), frames[f - 1]) << "frame " << f;
    EXPECT_EQ(writer.takeLines(true), "") << "nothing left";
}

}  // namespace
