// The pace of a network match, on a clock the test moves.

#include <gtest/gtest.h>

#include "net/frame_pacer.h"

namespace {

constexpr std::int64_t S = 1000000;

// Steps the clock 100 us at a time from fromUs to toUs, running every due frame at
// once unless held(t); returns the frames run.
template <typename Held>
int play(net::FramePacer& pacer, std::int64_t fromUs, std::int64_t toUs, double stretch, Held held) {
    int frames = 0;
    for (std::int64_t t = fromUs; t < toUs; t += 100) {
        while (pacer.due(t)) {
            if (held(t)) {
                pacer.hold(t);
                break;
            }
            pacer.ran(t, stretch);
            ++frames;
        }
    }
    return frames;
}
bool never(std::int64_t) { return false; }

TEST(FramePacer, SeventyFramesASecondByTheClock) {
    net::FramePacer pacer(70);
    pacer.start(0);
    EXPECT_EQ(play(pacer, 0, 1 * S, 0, never), 70);
    EXPECT_EQ(play(pacer, 1 * S, 10 * S, 0, never), 630);  // no drift over time
}

TEST(FramePacer, StretchLengthensEveryFrame) {
    net::FramePacer pacer(70);
    pacer.start(0);
    // Ten percent longer frames: 70 / 1.1 in a second.
    EXPECT_EQ(play(pacer, 0, 11 * S, 0.1, never), 700);
}

TEST(FramePacer, FramesHeldBackAreMadeUpButOnlyAFew) {
    for (int periods : {2, 10}) {
        SCOPED_TRACE(std::to_string(periods) + " periods held");
        net::FramePacer pacer(70);
        pacer.start(0);
        play(pacer, 0, 1 * S, 0, never);
        // Held from the frame due at 1 s to the middle of a period: periods + 1 frames.
        const std::int64_t releaseAt = 1 * S + static_cast<std::int64_t>((periods + 0.5) * pacer.intervalUs());
        const int duringHold = play(pacer, 1 * S, releaseAt, 0, [&](std::int64_t t) { return t < releaseAt; });
        EXPECT_EQ(duringHold, 0);
        // Held for periods + 0.5 frame periods.
        EXPECT_EQ(pacer.stalledFrames(releaseAt), periods);
        // At release the frames held back run at once: the one due and at most
        // MAX_FRAMES_MADE_UP more.
        const int atOnce = play(pacer, releaseAt, releaseAt + 100, 0, never);
        if (periods < net::MAX_FRAMES_MADE_UP) {
            EXPECT_EQ(atOnce, periods + 1);
        } else {
            EXPECT_GE(atOnce, net::MAX_FRAMES_MADE_UP);
            EXPECT_LE(atOnce, net::MAX_FRAMES_MADE_UP + 1);
        }
        EXPECT_FALSE(pacer.due(releaseAt + 100));
        EXPECT_EQ(pacer.stalledFrames(releaseAt + 10 * S), periods);  // no hold since
    }
}

}  // namespace
