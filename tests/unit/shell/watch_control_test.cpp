/*
 * Feeds WatchControl scripted key states, one per frame, and checks the ViewerStep that comes back
 * for each. Pausing and stepping react to a key going down, not to its being held, so a script
 * repeats a key to hold it and puts NONE between two presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/watch_control.h"

#include "test_support.h"

namespace {

// One frame of a script: the keys held in it and the answer next() must give for them.
struct Tick {
    FrameInput keyboard;
    ViewerStep step;
};

struct Case {
    const char* name;
    std::vector<Tick> ticks;
};

const FrameInput NONE{};
const FrameInput SPACE = held({GameKey::SPACE});
const FrameInput RIGHT = held({GameKey::RIGHT});
const FrameInput ESC = held({GameKey::ESC});
constexpr ViewerStep PLAY = ViewerStep::Play;
constexpr ViewerStep HOLD = ViewerStep::Hold;
constexpr ViewerStep QUIT = ViewerStep::Quit;

TEST(WatchControl, SpacePausesRightStepsEscapeQuits) {
    // A step shows as a single PLAY between HOLDs. Where Right is already down when Space pauses,
    // it must be released first: RIGHT gives HOLD, NONE gives HOLD, and only the next RIGHT gives
    // PLAY.
    const Case cases[] = {
        {"untouched, it plays", {{NONE, PLAY}, {NONE, PLAY}, {NONE, PLAY}}},
        {"the players' keys do nothing to the viewing",
         {{held({GameKey::W, GameKey::UP, GameKey::H, GameKey::LEFT, GameKey::BACKSPACE}), PLAY}, {NONE, PLAY}}},
        {"Space held pauses once; its next press resumes",
         {{SPACE, HOLD}, {SPACE, HOLD}, {SPACE, HOLD}, {NONE, HOLD}, {SPACE, PLAY}, {SPACE, PLAY}, {NONE, PLAY}}},
        {"Right steps one frame per press while paused",
         {{SPACE, HOLD}, {NONE, HOLD}, {RIGHT, PLAY}, {RIGHT, HOLD}, {RIGHT, HOLD}, {NONE, HOLD}, {RIGHT, PLAY},
          {NONE, HOLD}}},
        {"Right does nothing while playing", {{RIGHT, PLAY}, {NONE, PLAY}, {RIGHT, PLAY}}},
        {"Right held when the pause starts is no step", {{RIGHT, PLAY}, {held({GameKey::RIGHT, GameKey::SPACE}), HOLD},
                                                         {RIGHT, HOLD}, {NONE, HOLD}, {RIGHT, PLAY}}},
        {"Escape quits while playing", {{NONE, PLAY}, {ESC, QUIT}}},
        {"Escape quits while paused", {{SPACE, HOLD}, {NONE, HOLD}, {ESC, QUIT}}},
        {"Escape with Space still quits", {{held({GameKey::ESC, GameKey::SPACE}), QUIT}}},
    };
    for (const Case& c : cases) {
        // The pause and the keys of the last frame carry over between calls, so each script needs
        // its own control.
        WatchControl viewer;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_EQ(viewer.next(c.ticks[i].keyboard), c.ticks[i].step) << c.name << ", tick " << i + 1;
        }
    }
}

TEST(WatchControl, PausedSaysWhetherTheMatchIsHeld) {
    WatchControl viewer;
    EXPECT_FALSE(viewer.paused());
    viewer.next(SPACE);
    EXPECT_TRUE(viewer.paused());
    viewer.next(RIGHT);  // a step leaves it paused
    EXPECT_TRUE(viewer.paused());
    // No empty frame is needed here: Space was up in the frame before, so this is a new press.
    viewer.next(SPACE);
    EXPECT_FALSE(viewer.paused());
}

}  // namespace
