/*
 * Tests the recorder that writes played frames to a script file, by comparing exact bytes and by
 * reading the file back with the script parser. A recorder is opened on a path, given one input
 * per frame, and then closed, discarded or simply destroyed. It gathers equal frames into runs in
 * memory and writes them out after each 70 frames, so the tests look at the file during recording
 * as well as after it. The fixture gives each test a path of its own and removes the file
 * afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/key_recorder.h"
#include "shell/key_script.h"

namespace {

// The order of the arguments is lost, as each key only sets a bit. Tests can therefore pass keys
// out of order and check that the recorder writes them in the script's order.
FrameInput keys(std::initializer_list<GameKey> held) {
    FrameInput input;
    for (GameKey k : held) input.set(k, true);
    return input;
}

// Binary mode keeps the bytes as they are on disk, which the exact comparisons need. A file that
// cannot be opened gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KeyRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test programs that run side by side from writing to
        // the same file.
        path = testing::TempDir() + "recording_" + std::to_string(getpid()) + "_" + info->name() + ".keys";
    }
    void TearDown() override { std::remove(path.c_str()); }

    /// The inputs the replay tool's reader finds in the file, frame by frame.
    std::vector<FrameInput> readBack() {
        std::ifstream in(path);
        KeyScript script;
        std::string error;
        EXPECT_TRUE(script.parse(in, error, path)) << error;
        std::vector<FrameInput> frames;
        for (std::int64_t f = 1; f <= script.frames(); ++f) frames.push_back(script.inputOf(f));
        return frames;
    }

    std::string path;
};

TEST_F(KeyRecorderTest, OneLinePerRunKeysInTheScriptsOrderAfterACommentLine) {
    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, "recorded by vorlanth 1.0 with --cpu 2:hard", error)) << error;
    // 69 frames: under the first cut.
    for (int i = 0; i < 30; ++i) recorder.add(FrameInput{});
    for (int i = 0; i < 36; ++i) recorder.add(keys({GameKey::SPACE, GameKey::UP, GameKey::A}));
    recorder.add(keys({GameKey::BACKSPACE}));
    recorder.add(FrameInput{});
    recorder.add(keys({GameKey::ESC, GameKey::RIGHT, GameKey::W, GameKey::H, GameKey::DOWN, GameKey::S,
                       GameKey::LEFT, GameKey::D}));
    ASSERT_TRUE(recorder.close(error)) << error;
    // 30 + 36 + 1 + 1 + 1 frames, one below the cut at 70, so each run stays on a single line.
    EXPECT_EQ(recorder.frames(), 69);
    EXPECT_EQ(contents(path),
              "# recorded by vorlanth 1.0 with --cpu 2:hard\n"
              "30\n"
              "36 A UP SPACE\n"
              "1 BACKSPACE\n"
              "1\n"
              "1 W S D H DOWN LEFT RIGHT ESC\n");
}

TEST_F(KeyRecorderTest, AMatchOfRoundsCarriesThemAfterTheComment) {
    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, "recorded by vorlanth 1.0 with --rounds 4", error, 4)) << error;
    recorder.add(keys({GameKey::W}));
    ASSERT_TRUE(recorder.close(error)) << error;
    EXPECT_EQ(contents(path), "# recorded by vorlanth 1.0 with --rounds 4\n# rounds: 4\n1 W\n");
    std::ifstream in(path);
    KeyScript script;
    ASSERT_TRUE(script.parse(in, error, path)) << error;
    EXPECT_EQ(script.rounds(), 4);
    EXPECT_EQ(script.frames(), 1);
}

TEST_F(KeyRecorderTest, ARecordingReadsBackFrameForFrame) {
    // Runs of every length from 1 up, over all twelve keys and none.
    std::vector<FrameInput> played;
    // A fixed seed with unsigned arithmetic, which wraps in a defined way, gives the same inputs
    // on each run, so a failing frame number can be reproduced.
    std::uint32_t state = 12345;
    while (played.size() < 5000) {
        state = state * 1664525u + 1013904223u;
        FrameInput input;
        // Esc is masked out here and held only in the one frame added after the loop.
        input.held = static_cast<std::uint16_t>((state >> 8) & FrameInput::ALL_MASK & ~FrameInput::bit(GameKey::ESC));
        // Lengths run from 1 to 90, so some runs are longer than the 70 frames between cuts and
        // have to be joined again on reading.
        const int run = 1 + static_cast<int>((state >> 24) % 90);
        for (int i = 0; i < run; ++i) played.push_back(input);
    }
    played.push_back(keys({GameKey::ESC}));

    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, "recorded by vorlanth 1.0", error)) << error;
    for (const FrameInput& input : played) recorder.add(input);
    ASSERT_TRUE(recorder.close(error)) << error;

    const std::vector<FrameInput> replayed = readBack();
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t f = 0; f < played.size(); ++f) ASSERT_EQ(replayed[f].held, played[f].held) << "frame " << f + 1;
}

// Cuts fall after frames 70, 140 and so on, wherever a run began. With 69 frames of H and then 72
// of UP, frame 70 is already UP and gets a line of its own, frames 71 to 140 make the full line,
// and frame 141 is left for close to write.
TEST_F(KeyRecorderTest, RunsAreCutEvery70FramesAndWrittenOutThere) {
    // Where the cuts fall depends on the frame count alone, so the same frames give the
    // same bytes: a run across frame 70 is two lines, a long one a line per 70 frames.
    const FrameInput thrust = keys({GameKey::UP});
    const FrameInput fire = keys({GameKey::H});
    struct Case {
        const char* what;
        std::vector<std::pair<int, FrameInput>> runs;
        const char* lines;
    };
    const std::vector<Case> cases = {
        {"a run ending on the cut", {{70, thrust}, {5, fire}}, "70 UP\n5 H\n"},
        {"a run across the cut", {{65, FrameInput{}}, {10, fire}}, "65\n5 H\n5 H\n"},
        {"a long run", {{200, thrust}}, "70 UP\n70 UP\n60 UP\n"},
        {"a cut after one frame of a run", {{69, fire}, {72, thrust}}, "69 H\n1 UP\n70 UP\n1 UP\n"},
    };
    for (const Case& c : cases) {
        // A new recorder opens the same path for each case, and the exact comparison also shows
        // that opening replaces what the last case wrote.
        KeyRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(path, "c", error)) << error;
        for (const auto& run : c.runs) {
            for (int i = 0; i < run.first; ++i) recorder.add(run.second);
        }
        ASSERT_TRUE(recorder.close(error)) << error;
        EXPECT_EQ(contents(path), std::string("# c\n") + c.lines) << c.what;
    }
}

TEST_F(KeyRecorderTest, WhatWasPlayedIsOnDiskWithinSeventyFrames) {
    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, "recorded by vorlanth 1.0", error)) << error;
    EXPECT_TRUE(readBack().empty());  // a valid script from the start

    // One long held run, then nothing: a flush may not wait for a run to end, and at
    // most 69 frames (under a second at 70 frames a second) are ever missing.
    const FrameInput thrust = keys({GameKey::UP});
    for (int added = 1; added <= 700; ++added) {
        recorder.add(added <= 350 ? thrust : FrameInput{});
        const std::size_t written = readBack().size();
        // The file holds the last full multiple of 70: after frame 139 it has 70 frames, after
        // frame 140 all 140. Reading while the recorder is still open shows that the data has left
        // its buffers, and that the file parses at each point.
        ASSERT_EQ(written, static_cast<std::size_t>(added - added % 70)) << "after frame " << added;
    }
    recorder.add(thrust);
    std::string closeError;
    ASSERT_TRUE(recorder.close(closeError)) << closeError;
    const std::vector<FrameInput> onDisk = readBack();
    // Frame 701 begins a new block of 70, so only close can have put it on disk. Index 349 is
    // frame 350, the last one with the key held.
    ASSERT_EQ(onDisk.size(), 701u);
    EXPECT_EQ(onDisk[349].held, thrust.held);
    EXPECT_EQ(onDisk[350].held, 0);
    EXPECT_EQ(onDisk.back().held, thrust.held);
}

TEST_F(KeyRecorderTest, TheCommentStaysOneShortLine) {
    KeyRecorder recorder;
    std::string error;
    // If the line break got through, "5 ESC" would stand on a line of its own and be replayed as
    // five frames of Esc. The escape sequence and the 5000 letters try the other two rules,
    // printable characters only and a limited length.
    const std::string hostile = "recorded by vorlanth 1.0 with --data x\n5 ESC\r\x1b[2J" + std::string(5000, 'x');
    ASSERT_TRUE(recorder.open(path, hostile, error)) << error;
    recorder.add(keys({GameKey::W}));
    ASSERT_TRUE(recorder.close(error)) << error;
    const std::string text = contents(path);
    const std::size_t firstBreak = text.find('\n');
    // The bound is 2 characters for "# ", the comment's limit, and 3 more.
    EXPECT_LE(firstBreak, 2 + MAX_RECORDING_COMMENT + 3);
    EXPECT_EQ(text.substr(firstBreak + 1), "1 W\n");
    for (std::size_t i = 0; i < firstBreak; ++i) EXPECT_TRUE(text[i] >= 0x20 && text[i] < 0x7f) << i;
    const std::vector<FrameInput> frames = readBack();
    ASSERT_EQ(frames.size(), 1u);
}

TEST_F(KeyRecorderTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    KeyRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.open(testing::TempDir() + "no_such_folder/out.keys", "c", error));
    EXPECT_NE(error.find("no_such_folder/out.keys"), std::string::npos) << error;

    // A full disk: the comment line cannot be flushed, so it fails before play.
    error.clear();
    KeyRecorder full;
    // On Linux this device opens normally and fails on writing with "no space left". The error
    // therefore shows up only if open itself flushes the comment line, so a full disk is noticed
    // before the game starts.
    EXPECT_FALSE(full.open("/dev/full", "c", error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    full.add(FrameInput{});  // harmless once refused
    // After a refused open there is nothing to write, so close succeeds and a caller may call it
    // without checking.
    EXPECT_TRUE(full.close(error));
}

TEST_F(KeyRecorderTest, ADiscardedRecordingLeavesNoFile) {
    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, "c", error)) << error;
    recorder.discard();
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_TRUE(recorder.close(error)) << error;  // nothing left to close
}

// The two frames are below the first cut and so only in memory when the scope ends. The destructor
// has to write the open run, and the inner block makes it run before the file is read.
TEST_F(KeyRecorderTest, ARecorderLeftOpenIsCompleteWhenItGoes) {
    {
        KeyRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(path, "c", error)) << error;
        recorder.add(keys({GameKey::H}));
        recorder.add(keys({GameKey::H}));
    }
    EXPECT_EQ(contents(path), "# c\n2 H\n");
}

}  // namespace
