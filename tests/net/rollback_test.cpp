// The rollback engine alone, fed the other player's keys by hand.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "net/protocol.h"
#include "net/rollback.h"
#include "toy_game.h"

namespace {

using net::RollbackEngine;

// Player 1 holds nothing; the tests choose player 2's keys frame by frame.
FrameInput nothing(std::int64_t) { return FrameInput{}; }

std::uint8_t player2Bits(std::uint16_t held) {
    FrameInput in;
    in.held = held;
    return net::playerBits(in.player(2));
}

// What the toy's state must be after running these player 2 keys from frame 1 on.
std::uint64_t stateAfter(const std::vector<std::uint8_t>& remote) {
    std::uint64_t state = toy::START;
    for (std::size_t i = 0; i < remote.size(); ++i) {
        FrameInput in;
        in.setPlayer(2, net::keysOfBits(remote[i]));
        state = toy::step(state, static_cast<std::int64_t>(i) + 1, in);
    }
    return state;
}

TEST(Rollback, PredictsTheLastKeysReceivedAndRunsAgainFromTheFirstWrongFrame) {
    toy::Game game(nothing);
    RollbackEngine engine(game, 1, 0);
    engine.addRemote(5);  // frame 1
    for (int f = 1; f <= 6; ++f) {
        engine.correct();
        engine.advance();
    }
    // Frames 2 ... 6 ran on the prediction: frame 1's keys.
    for (int f = 2; f <= 6; ++f) EXPECT_EQ(player2Bits(game.runs[f - 1].held), 5) << "frame " << f;
    EXPECT_EQ(engine.rollbacks(), 0);

    // The real keys: as predicted up to frame 3, different from frame 4 on.
    for (std::uint8_t bits : {5, 5, 9, 9, 9}) engine.addRemote(bits);
    game.runs.clear();
    engine.correct();
    ASSERT_EQ(game.runs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.runs[i].frame, 4 + i);
        EXPECT_TRUE(game.runs[i].rerun);
        EXPECT_EQ(player2Bits(game.runs[i].held), 9);
    }
    EXPECT_EQ(engine.rollbacks(), 1);
    EXPECT_EQ(engine.deepest(), 3);
    EXPECT_EQ(game.state(), stateAfter({5, 5, 5, 9, 9, 9}));
}

TEST(Rollback, RunsNothingAgainWhenThePredictionHeld) {
    toy::Game game(nothing);
    RollbackEngine engine(game, 1, 0);
    for (int f = 1; f <= 5; ++f) {
        engine.correct();
        engine.advance();
    }
    for (int f = 1; f <= 5; ++f) engine.addRemote(0);
    engine.correct();
    EXPECT_EQ(game.runs.size(), 5u);
    EXPECT_EQ(engine.rollbacks(), 0);
}

TEST(Rollback, RunsAtMostEightFramesBeyondTheOthersLastKeys) {
    toy::Game game(nothing);
    RollbackEngine engine(game, 2, 1);
    int ran = 0;
    while (engine.canAdvance() && ran < 100) {
        engine.advance();
        ++ran;
    }
    EXPECT_EQ(ran, net::MAX_AHEAD);
    engine.addRemote(0);
    EXPECT_TRUE(engine.canAdvance());
    engine.advance();
    EXPECT_FALSE(engine.canAdvance());
    EXPECT_EQ(engine.frame(), net::MAX_AHEAD + 1);
}

TEST(Rollback, ReadsLocalInputDelayFramesBeforeItRuns) {
    for (int delay : {0, 1, 3, 8}) {
        SCOPED_TRACE("delay " + std::to_string(delay));
        toy::Game game([](std::int64_t f) {
            FrameInput in;
            in.setPlayer(2, toy::keys(3, f));
            return in;
        });
        RollbackEngine engine(game, 2, delay);
        for (int f = 1; f <= 12; ++f) {
            engine.addRemote(0);
            engine.advance();
            // Frame f has run and the keys of frame f + delay have been read, no more.
            EXPECT_EQ(engine.localLatest(), f + delay);
            EXPECT_EQ(game.localReads.back(), f + delay);
            FrameInput in;
            in.held = game.runs.back().held;
            EXPECT_EQ(in.player(2), toy::keys(3, f)) << "frame " << f;
        }
        EXPECT_EQ(game.localReads.size(), 12u + delay);
    }
}

TEST(Rollback, KeepsOnlyItsOwnPlayersKeysAndTheMachineKeysOfLocalInput) {
    // A local source holding both players' keys and Backspace: player 2's keys are the
    // other machine's to give, and Backspace stays on this machine.
    toy::Game game([](std::int64_t) {
        FrameInput in;
        in.held = FrameInput::PLAYER1_MASK | FrameInput::PLAYER2_MASK;
        in.set(GameKey::BACKSPACE, true);
        return in;
    });
    RollbackEngine engine(game, 1, 0);
    engine.addRemote(0);
    engine.advance();
    FrameInput in;
    in.held = game.runs.back().held;
    EXPECT_EQ(in.held, FrameInput::PLAYER1_MASK | FrameInput::bit(GameKey::BACKSPACE));
    EXPECT_EQ(engine.localBits(1), 31);
}

TEST(Rollback, EscapeEndsTheMatchAfterItsFrame) {
    toy::Game game([](std::int64_t f) {
        FrameInput in;
        in.set(GameKey::ESC, f == 6);
        return in;
    });
    RollbackEngine engine(game, 1, 2);
    for (int f = 1; f <= 20; ++f) engine.addRemote(0);
    int ran = 0;
    while (engine.canAdvance() && ran < 20) {
        engine.advance();
        ++ran;
    }
    EXPECT_EQ(ran, 6);
    EXPECT_EQ(engine.endFrame(), 6);
    EXPECT_EQ(game.localReads.back(), 6);  // nothing after the Escape is read
    EXPECT_TRUE(FrameInput{game.runs.back().held}.has(GameKey::ESC));
    engine.finalize(nullptr);
    EXPECT_TRUE(engine.finished());
    EXPECT_EQ(game.finals.size(), 6u);
}

// The other side's keys arrive in bursts at random moments: whatever the order, every
// frame runs once for the picture, final frames come once each in order, and the final
// history and its checksums are those of a straight run.
TEST(Rollback, AnyArrivalOrderGivesTheStraightRun) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const int delay = static_cast<int>(seed % 4);
        toy::Game game([](std::int64_t f) {
            FrameInput in;
            in.setPlayer(1, toy::keys(11, f));
            return in;
        });
        RollbackEngine engine(game, 1, delay);
        const auto straight = toy::straightRun(11, 22, 300);
        std::map<std::int64_t, std::uint64_t> checksums;
        const auto onChecksum = [&](std::int64_t f, std::uint64_t v) { checksums[f] = v; };
        for (int step = 0; step < 2000 && engine.finalFrame() < 300; ++step) {
            // Mostly nothing, sometimes a burst of the other's keys, never more than it can have run.
            const int arrive = std::max(0, std::uniform_int_distribution<int>(-8, 6)(random));
            for (int i = 0; i < arrive && engine.remoteReceived() < std::min<std::int64_t>(300, engine.frame() + 3); ++i)
                engine.addRemote(net::playerBits(toy::keys(22, engine.remoteReceived() + 1)));
            engine.correct();
            if (engine.frame() < 300 && engine.canAdvance()) engine.advance();
            engine.finalize(onChecksum);
        }
        ASSERT_EQ(game.finals.size(), 300u);
        EXPECT_TRUE(std::equal(straight.begin(), straight.end(), game.finals.begin()));
        for (const auto& [frame, value] : checksums) EXPECT_EQ(value, straight[frame - 1].state) << "frame " << frame;
        EXPECT_EQ(checksums.size(), 30u);
        std::vector<int> fresh(301, 0);
        for (const auto& run : game.runs) {
            if (!run.rerun) {
                ++fresh[run.frame];
            } else {
                EXPECT_EQ(fresh[run.frame], 1) << "frame " << run.frame << " run again before it ran";
            }
        }
        for (int f = 1; f <= 300; ++f) EXPECT_EQ(fresh[f], 1) << "frame " << f;
        EXPECT_GT(engine.rollbacks(), 0);
        EXPECT_LE(engine.deepest(), net::MAX_AHEAD);
    }
}

}  // namespace
