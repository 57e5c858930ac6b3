#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "headless_game.h"
#include "match/match_rollback.h"
#include "net/player_bits.h"
#include "entities/ship.h"
#include "net/rollback.h"
#include "shell/net_setup.h"
#include "shell/shown_match.h"

#include "test_support.h"

namespace {

PlayerKeys duelKeys(int player, std::int64_t frame) { return hashedFightKeys(player, frame, 5); }

FrameInput duelInput(std::int64_t frame) {
    FrameInput in;
    in.setPlayer(1, duelKeys(1, frame));
    in.setPlayer(2, duelKeys(2, frame));
    return in;
}

constexpr int FRAMES = 400;

class MatchRollbackTest : public HeadlessGame {};

TEST_F(MatchRollbackTest, AFrameRunUnseenLeavesTheMatchAsTheWholeFrameDoes) {
    std::vector<std::uint64_t> sums{0};
    for (int f = 1; f <= FRAMES; ++f) {
        frame(duelInput(f));
        sums.push_back(matchChecksum(match()));
    }
    ASSERT_GT(world().objects.size(), 20u) << "a busy fight";

    resetMatch(*shown);
    for (int f = 1; f <= FRAMES; ++f) {
        runFrameUnseen(match(), duelInput(f));
        ASSERT_EQ(matchChecksum(match()), sums[f]) << "frame " << f;
    }
}

// The match played by the rollback engine as player 1, player 2's keys arriving late by
// 0 to 7 frames, the lateness changing as the match goes.
class EngineMatch : public MatchRollback {
public:
    explicit EngineMatch(ShownMatch& shown) : MatchRollback(shown.match), shown_(shown) {}

    FrameInput readLocalInput(std::int64_t frame) override {
        FrameInput in;
        in.setPlayer(1, duelKeys(1, frame));
        in.setPlayer(2, duelKeys(2, frame));  // not this machine's: the engine must drop it
        return in;
    }
    void runFrame(const FrameInput& input, const net::FrameRun& run) override {
        if (run.rerun) {
            runFrameUnseen(match(), input);
            ++reruns;
        } else {
            // As the window does: the whole frame, shown and heard.
            ::runFrame(shown_, input, FrameOutput{nullptr, false, &sound, nullptr});
            shownFrames.push_back(run.frame);
        }
        after_[static_cast<std::size_t>(run.frame % 16)] = matchChecksum(match(), false);
    }
    void frameFinal(std::int64_t frame, const FrameInput& input) override {
        finals.push_back({frame, input.held, after_[static_cast<std::size_t>(frame % 16)]});
    }

    struct Final {
        std::int64_t frame;
        std::uint16_t held;
        std::uint64_t sum;
    };
    std::vector<Final> finals;
    std::vector<std::int64_t> shownFrames;
    int reruns = 0;
    SoundCallLog sound;

private:
    ShownMatch& shown_;
    std::array<std::uint64_t, 16> after_{};
};

TEST_F(MatchRollbackTest, AMatchCorrectedByRollbackIsTheStraightMatchFrameByFrame) {
    std::vector<std::uint64_t> straight{0};
    for (int f = 1; f <= FRAMES; ++f) {
        frame(duelInput(f));
        straight.push_back(matchChecksum(match(), false));
    }

    resetMatch(*shown);
    EngineMatch game(*shown);
    net::RollbackEngine engine(game, 1, 2);
    engine.endAfter(FRAMES);
    std::int64_t delivered = 0;
    for (int tick = 0; tick < 10 * FRAMES && !engine.finished(); ++tick) {
        engine.correct();
        if (engine.canAdvance()) engine.advance();
        engine.finalize(nullptr);
        const std::int64_t late = (engine.frame() / 40) % 8;
        while (delivered < std::min<std::int64_t>(engine.frame() - late, FRAMES))
            engine.addRemote(net::playerBits(duelKeys(2, ++delivered)));
        if (engine.frame() == FRAMES)
            while (delivered < FRAMES) engine.addRemote(net::playerBits(duelKeys(2, ++delivered)));
    }
    ASSERT_TRUE(engine.finished());
    EXPECT_GT(engine.rollbacks(), 20);
    EXPECT_GE(engine.deepest(), 7);
    EXPECT_GT(game.reruns, 100);

    ASSERT_EQ(game.finals.size(), static_cast<std::size_t>(FRAMES));
    for (int f = 1; f <= FRAMES; ++f) {
        const auto& final = game.finals[static_cast<std::size_t>(f - 1)];
        ASSERT_EQ(final.frame, f);
        ASSERT_EQ(final.held, duelInput(f).held) << "frame " << f << ": both players' keys as decided";
        ASSERT_EQ(final.sum, straight[static_cast<std::size_t>(f)]) << "frame " << f;
    }
    // Each frame was shown once, in order; its runs again were unseen.
    ASSERT_EQ(game.shownFrames.size(), static_cast<std::size_t>(FRAMES));
    for (int f = 1; f <= FRAMES; ++f) EXPECT_EQ(game.shownFrames[static_cast<std::size_t>(f - 1)], f);
}

// A match of rounds over the rollback engine: a ship lost at the start of frame 1 and
// another at frame 300 (whatever run of the frame it is), so round 2 starts at frame 211
// while player 2's keys arrive up to 8 frames late, and player 1 wins the match 2 : 0 at
// frame 300, which ends it after frame 510 on its own.
class RoundsMatch : public EngineMatch {
public:
    explicit RoundsMatch(ShownMatch& shown) : EngineMatch(shown) {}
    static void loseShips(Match& match, std::int64_t frame) {
        if (frame == 1 || frame == 300) {
            if (const auto ship = match.ship2.lock()) ship->hp = 0;
        }
    }
    void runFrame(const FrameInput& input, const net::FrameRun& run) override {
        loseShips(match(), run.frame);
        EngineMatch::runFrame(input, run);
        noteRun(run.frame);
        ++runsOf[run.frame];
    }
    std::map<std::int64_t, int> runsOf;
};

TEST_F(MatchRollbackTest, RoundsStartAgainAndEndAlikeUnderRollback) {
    constexpr int LAST = 300 + ROUND_PAUSE_FRAMES;
    match().roundsToWin = 2;
    std::vector<std::uint64_t> straight{0};
    std::vector<RoundState> rounds{RoundState{}};
    for (int f = 1; f <= LAST; ++f) {
        RoundsMatch::loseShips(match(), f);
        frame(duelInput(f));
        straight.push_back(matchChecksum(match(), false));
        rounds.push_back(match().rounds);
    }
    ASSERT_EQ(rounds[210].round, 1);
    ASSERT_EQ(rounds[211].round, 2) << "the next round starts 210 frames after frame 1";
    ASSERT_TRUE(matchWon(rounds[300]));
    ASSERT_TRUE(matchOver(rounds[LAST]));

    resetMatch(*shown);
    match().roundsToWin = 2;
    RoundsMatch game(*shown);
    net::RollbackEngine engine(game, 1, 1);
    std::int64_t delivered = 0;
    for (int tick = 0; tick < 10 * LAST && !engine.finished(); ++tick) {
        // The keys of frame k arrive as frame k + late is about to run: eight frames late
        // on each side of the new round's start, 0 to 7 elsewhere.
        const std::int64_t next = engine.frame() + 1;
        const std::int64_t late = next >= 190 && next <= 235 ? 8 : (next / 30) % 8;
        while (delivered < std::min<std::int64_t>(next - late, LAST))
            engine.addRemote(net::playerBits(duelKeys(2, ++delivered)));
        engine.correct();
        if (engine.canAdvance()) engine.advance();
        engine.finalize(nullptr);
        if (engine.frame() >= LAST)
            while (delivered < LAST) engine.addRemote(net::playerBits(duelKeys(2, ++delivered)));
    }
    ASSERT_TRUE(engine.finished()) << "frame " << engine.frame() << ", final " << engine.finalFrame() << ", end "
                                   << engine.endFrame() << ", keys " << delivered;
    EXPECT_EQ(engine.endFrame(), LAST) << "the match ends by itself after the winner is shown";
    EXPECT_GT(game.runsOf[211], 1) << "the frame that sets up round 2 ran again";
    EXPECT_GE(engine.deepest(), 8);

    ASSERT_EQ(game.finals.size(), static_cast<std::size_t>(LAST));
    for (int f = 1; f <= LAST; ++f) {
        ASSERT_EQ(game.finals[static_cast<std::size_t>(f - 1)].sum, straight[static_cast<std::size_t>(f)])
            << "frame " << f;
    }
    EXPECT_EQ(game.settledRounds(), rounds[LAST]);
    EXPECT_EQ(resultLine(game.settledRounds()), "result: player 1 wins 2 : 0");
}

TEST(OwnPlayerInput, TakesThePlayersKeysFromEitherSetOrItsOwnPlaceAndKeepsTheMachinesKeys) {
    using K = GameKey;
    struct Case {
        FrameInput given;
        int player;
        bool eitherSet;
        FrameInput own;
    };
    const Case cases[] = {
        // A person on either key set, the other set held at once counting as well.
        {held({K::UP, K::SPACE}), 1, true, held({K::W, K::H})},
        {held({K::W, K::LEFT, K::ESC}), 1, true, held({K::W, K::A, K::ESC})},
        {held({K::A, K::D, K::BACKSPACE}), 2, true, held({K::LEFT, K::RIGHT, K::BACKSPACE})},
        {held({K::S, K::DOWN}), 2, true, held({K::DOWN})},
        // The computer's keys stand in its own player's place; the other place is not its.
        {held({K::UP, K::SPACE, K::A}), 1, false, held({K::A})},
        {held({K::UP, K::SPACE, K::A, K::ESC}), 2, false, held({K::UP, K::SPACE, K::ESC})},
        {FrameInput{}, 2, true, FrameInput{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ownPlayerInput(c.given, c.player, c.eitherSet).held, c.own.held)
            << "given " << c.given.held << ", player " << c.player << (c.eitherSet ? ", either set" : "");
    }
}

}  // namespace
