// Two matches in one process, one on each side of the in-memory network, each played
// by the rollback engine through its session on the network's clock: what the game's
// window and the headless network player do, without their real time.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "fake_network.h"
#include "headless_library.h"
#include "test_support.h"
#include "entities/ship.h"
#include "match/match_rollback.h"
#include "match/match_rounds.h"
#include "match/match_setup.h"
#include "net/net_session.h"
#include "net/player_bits.h"

namespace {

constexpr std::int64_t MS = 1000;
constexpr std::int64_t S = 1000000;
constexpr int FRAMES = 700;

PlayerKeys fightKeys(int player, std::int64_t frame) { return hashedFightKeys(player, frame, 7); }

/// Both players' keys of frame, and Escape when the match ends at that frame.
FrameInput fightInput(std::int64_t frame, std::int64_t escapeAt) {
    FrameInput in;
    in.setPlayer(1, fightKeys(1, frame));
    in.setPlayer(2, fightKeys(2, frame));
    in.set(GameKey::ESC, frame == escapeAt);
    return in;
}

/// The match's checksum after each frame (from 1) of the straight run of those keys.
std::vector<std::uint64_t> straightRun(std::int64_t frames, std::int64_t escapeAt) {
    Match match;
    setUpMatch(match);
    std::vector<std::uint64_t> sums{0};
    for (std::int64_t f = 1; f <= frames; ++f) {
        match.step(fightInput(f, escapeAt));
        sums.push_back(matchChecksum(match, false));
    }
    return sums;
}

// One machine's match: its own player's keys (and, on one side, Escape), every run
// unseen, the checksum after each settled frame kept.
class PlayedMatch : public MatchRollback {
public:
    PlayedMatch(Match& match, int player, std::int64_t escapeAt)
        : MatchRollback(match), player_(player), escapeAt_(escapeAt) {}

    FrameInput readLocalInput(std::int64_t frame) override {
        FrameInput in;
        in.setPlayer(player_, fightKeys(player_, frame));
        in.set(GameKey::ESC, frame == escapeAt_);
        return in;
    }
    void runFrame(const FrameInput& input, const net::FrameRun& run) override {
        runFrameUnseen(match(), input);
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

private:
    int player_;
    std::int64_t escapeAt_;
    std::array<std::uint64_t, 16> after_{};
};

net::MatchTerms termsOf(int player) {
    net::MatchTerms t;
    t.player = player;
    t.version = "test";
    t.dataHash = 0x1234;
    t.seed = 7942;
    t.frameRate = 70;
    return t;
}

// A machine: its match, the engine's side of it and its session.
struct Machine {
    Machine(int player, int inputDelay, std::int64_t escapeAt, net::PeerLink& link)
        : game(match, player, escapeAt), session(game, link, net::SessionConfig{termsOf(player), inputDelay, ""}) {
        setUpMatch(match);
    }

    Match match;
    PlayedMatch game;
    net::NetSession session;
};

bool ended(const net::NetSession& s) { return s.phase() == net::NetSession::Phase::Ended; }
bool ended(const Machine& m) { return ended(m.session); }

struct NetworkCase {
    const char* name;
    fake::Conditions hostToJoin, joinToHost;
    int hostDelay, joinDelay;
    std::int64_t escapeAt;  // 0: the match ends after FRAMES
};

TEST(MatchOverNetwork, BothMachinesSettleTheStraightMatchFrameByFrame) {
    useHeadlessLibrary();
    const fake::Conditions instant{0, 0, 0, 0};
    const fake::Conditions relay{50 * MS, 150 * MS, 0.1, 0};  // as the relay of the process tests
    const NetworkCase cases[] = {
        {"instant, the joiner 3 frames late", instant, instant, 1, 3, 0},
        {"like the relay: 50-150 ms, a tenth lost", relay, relay, 1, 1, 0},
        {"Escape on the host at frame 300, through the relay", relay, relay, 2, 0, 300},
    };
    std::uint32_t seed = 1;
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t last = c.escapeAt ? c.escapeAt : FRAMES;
        const std::vector<std::uint64_t> straight = straightRun(last, c.escapeAt);

        fake::Network network(c.hostToJoin, c.joinToHost, seed++);
        Machine host(1, c.hostDelay, c.escapeAt, network.a());
        Machine join(2, c.joinDelay, 0, network.b());
        if (!c.escapeAt) {
            host.session.endAfter(FRAMES);
            join.session.endAfter(FRAMES);
        }
        network.connect();
        std::int64_t t = 0;
        for (; t < 30 * S && !(ended(host) && ended(join)); t += 250) {
            network.advance(t);
            for (Machine* m : {&host, &join}) {
                if (!ended(*m)) m->session.update(t);
            }
        }
        // The frames at 70 a second, with room for the start and the end.
        EXPECT_LT(t, (last / 70 + 2) * S);
        for (const Machine* m : {&host, &join}) {
            ASSERT_TRUE(ended(*m));
            EXPECT_EQ(m->session.end().status, 0) << m->session.end().message;
            const std::vector<PlayedMatch::Final>& finals = m->game.finals;
            ASSERT_EQ(finals.size(), static_cast<std::size_t>(last));
            for (std::int64_t f = 1; f <= last; ++f) {
                const PlayedMatch::Final& final = finals[static_cast<std::size_t>(f - 1)];
                ASSERT_EQ(final.frame, f);
                // Both players' keys as played; Escape is each machine's own.
                FrameInput settled;
                settled.held = final.held;
                settled.set(GameKey::ESC, false);
                ASSERT_EQ(settled.held, fightInput(f, 0).held) << "frame " << f;
                ASSERT_EQ(final.sum, straight[static_cast<std::size_t>(f)]) << "frame " << f;
            }
        }
        if (c.hostToJoin.loss > 0) {
            EXPECT_GT(host.session.stats().rollbacks, 0);
            EXPECT_GT(join.session.stats().rollbacks, 0);
        }
    }
}

// A match of two rounds: player 2's ship is lost at the start of frames 1 and 300 (of
// whatever run), so round 2 starts at frame 211 and player 1 wins 2 : 0 at frame 300,
// which ends the match by itself after frame 510 on both machines.
constexpr std::int64_t ROUNDS_LAST = 300 + ROUND_PAUSE_FRAMES;

void loseShip2(Match& match, std::int64_t frame) {
    if (frame != 1 && frame != 300) return;
    if (const auto ship = match.ship2.lock()) ship->hp = 0;
}

class PlayedRounds : public PlayedMatch {
public:
    PlayedRounds(Match& match, int player) : PlayedMatch(match, player, 0) {}
    void runFrame(const FrameInput& input, const net::FrameRun& run) override {
        loseShip2(match(), run.frame);
        PlayedMatch::runFrame(input, run);
        noteRun(run.frame);
        if (run.rerun && run.frame >= 200 && run.frame <= 220) ++rerunsAtRestart;
    }
    int rerunsAtRestart = 0;
};

struct RoundsMachine {
    RoundsMachine(int player, int inputDelay, net::PeerLink& link)
        : game(match, player), session(game, link, net::SessionConfig{roundsTerms(player), inputDelay, ""}) {
        setUpMatch(match);
        match.roundsToWin = 2;
    }
    static net::MatchTerms roundsTerms(int player) {
        net::MatchTerms t = termsOf(player);
        t.rounds = 2;
        return t;
    }

    Match match;
    PlayedRounds game;
    net::NetSession session;
};

TEST(MatchOverNetwork, RoundsStartAgainAndEndOnTheSameFrameOnBothMachines) {
    useHeadlessLibrary();
    Match straight;
    setUpMatch(straight);
    straight.roundsToWin = 2;
    std::vector<std::uint64_t> sums{0};
    for (std::int64_t f = 1; f <= ROUNDS_LAST; ++f) {
        loseShip2(straight, f);
        playMatchFrame(straight, fightInput(f, 0));
        sums.push_back(matchChecksum(straight, false));
    }
    ASSERT_TRUE(matchOver(straight.rounds));

    // Each way 40 to 115 ms, up to 8 frames at 70 a second, and a tenth of the keys lost.
    const fake::Conditions late{40 * MS, 115 * MS, 0.1, 0};
    fake::Network network(late, late, 11);
    RoundsMachine host(1, 1, network.a());
    RoundsMachine join(2, 2, network.b());
    network.connect();
    for (std::int64_t t = 0; t < 30 * S && !(ended(host.session) && ended(join.session)); t += 250) {
        network.advance(t);
        for (RoundsMachine* m : {&host, &join}) {
            if (!ended(m->session)) m->session.update(t);
        }
    }
    for (const RoundsMachine* m : {&host, &join}) {
        ASSERT_TRUE(ended(m->session));
        EXPECT_EQ(m->session.end().status, 0) << m->session.end().message;
        EXPECT_EQ(m->session.stats().frames, ROUNDS_LAST) << "the match ends by itself after its winner is shown";
        ASSERT_EQ(m->game.finals.size(), static_cast<std::size_t>(ROUNDS_LAST));
        for (std::int64_t f = 1; f <= ROUNDS_LAST; ++f) {
            ASSERT_EQ(m->game.finals[static_cast<std::size_t>(f - 1)].sum, sums[static_cast<std::size_t>(f)])
                << "frame " << f;
        }
        EXPECT_EQ(resultLine(m->game.settledRounds()), "result: player 1 wins 2 : 0");
        EXPECT_GT(m->game.rerunsAtRestart, 0) << "no frame about the next round's start was run again";
        EXPECT_GE(m->session.stats().deepest, 6) << "keys were never late by many frames";
    }
}

}  // namespace
