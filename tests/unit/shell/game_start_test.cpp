/*
 * Checks which input source the game's options select and how the process takes a stop signal. The
 * first test sets keys in Allegro's global key array, asks the chosen source for frames and
 * compares them with those keys or with a parsed script. The second raises real signals in the
 * test process. Both leave shared state clear at the end, since the key array and the stop request
 * outlive a single test.
 */
#include <gtest/gtest.h>

#include <allegro.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line_support.h"
#include "shell/game_inputs.h"
#include "shell/stop_signals.h"
#include "world/world.h"

#include "headless_library.h"
#include "test_support.h"

namespace {

// A failed parse is reported yet the test goes on, because gtest's fatal assertions cannot be used
// in a function that returns a value.
GameOptions gameOptions(const std::vector<std::string>& words) {
    Argv args("vorlanth", words);
    GameOptions options;
    std::string error;
    EXPECT_EQ(parseGameOptions(args.argc(), args.argv(), options, error), CommandAction::Run) << error;
    return options;
}

TEST(GameInputs, TheKeyboardPlaysUnlessAScriptIsWatched) {
    const World world;
    useHeadlessLibrary();
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    key[KEY_W] = key[KEY_SPACE] = 1;
    std::istringstream text("2 UP H\n1 ESC\n");
    KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;

    {
        GameSources sources;
        sources.watched = &script;
        InputSource& frames = chooseGameInput(gameOptions({}), world, sources);
        EXPECT_EQ(frames.next(1), held({GameKey::W, GameKey::SPACE})) << "a script read but not watched";
    }
    {
        // No pad found: the keyboard alone still plays.
        PadReader noPads;
        GameSources sources;
        sources.pads = &noPads;
        InputSource& frames = chooseGameInput(gameOptions({"--pads"}), world, sources);
        EXPECT_EQ(frames.next(1), held({GameKey::W, GameKey::SPACE}));
    }
    {
        GameSources sources;
        sources.watched = &script;
        InputSource& frames = chooseGameInput(gameOptions({"--watch", "s.keys"}), world, sources);
        // The script "2 UP H" then "1 ESC" covers frames 1 to 3, so frame 4 is past its end and
        // holds nothing.
        EXPECT_EQ(frames.next(1), held({GameKey::UP, GameKey::H})) << "the script, not the keyboard";
        EXPECT_EQ(frames.next(3), held({GameKey::ESC}));
        EXPECT_EQ(frames.next(4), FrameInput{});
        EXPECT_EQ(sources.keyboard.next(1), held({GameKey::W, GameKey::SPACE})) << "the viewer's keyboard";
    }
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
}

TEST(StopSignals, EachOfTheThreeIsARequestToStopAndASecondOneIsNot) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        clearStopRequest();
        installStopSignals();
        EXPECT_FALSE(stopRequested());
        // A signal raised by the thread itself is handled before raise returns, so the request can
        // be tested on the next line.
        ASSERT_EQ(raise(number), 0);
        EXPECT_TRUE(stopRequested()) << number;  // and the test program lives on
        // With a null new action sigaction only reads the current one and changes nothing.
        struct sigaction now {};
        sigaction(number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << number << ": a second one would end the program";
    }
    clearStopRequest();
    EXPECT_FALSE(stopRequested());
}

}  // namespace
