// Two sessions of the toy game over the in-memory network: whole matches on a test clock.

#include <gtest/gtest.h>

#include <functional>

#include "match_harness.h"
#include "net/protocol.h"

namespace {

using harness::Side;
using net::NetSession;
using Why = net::SessionEnd::Why;
using Phase = NetSession::Phase;

constexpr std::int64_t MS = 1000;
constexpr std::int64_t S = 1000000;
constexpr std::uint32_t HOST_KEYS = 101;
constexpr std::uint32_t JOIN_KEYS = 202;

fake::Conditions steady(std::int64_t ms) { return fake::Conditions{ms * MS, ms * MS, 0, 0}; }

bool sameAsStraight(const toy::Game& game, std::int64_t frames) {
    const auto straight = toy::straightRun(HOST_KEYS, JOIN_KEYS, frames);
    return game.finals.size() == straight.size() && std::equal(straight.begin(), straight.end(), game.finals.begin());
}

struct NetworkCase {
    const char* name;
    fake::Conditions hostToJoin, joinToHost;
    int hostDelay, joinDelay;
    bool rollsBack;  // the other's keys arrive after their frame has run, so predictions fail
};

// Whatever the network does, both machines end with the history of a straight run.
TEST(Session, BothSidesFinishWithTheStraightRunsHistory) {
    const NetworkCase cases[] = {
        {"instant", steady(0), steady(0), 1, 1, false},
        {"steady 30 ms, no delay", steady(30), steady(30), 0, 0, true},
        {"like the relay: 50-150 ms, a tenth lost", {50 * MS, 150 * MS, 0.1, 0}, {50 * MS, 150 * MS, 0.1, 0}, 1, 1, true},
        {"messy: a fifth lost, a tenth twice", {10 * MS, 120 * MS, 0.2, 0.1}, {10 * MS, 120 * MS, 0.2, 0.1}, 2, 0, true},
        {"lopsided", steady(5), steady(90), 3, 1, true},
        {"delay covers the network", steady(20), steady(20), 8, 8, false},
    };
    std::uint32_t seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Network network(c.hostToJoin, c.joinToHost, seed++);
        Side host(1, HOST_KEYS, c.hostDelay, network.a());
        Side join(2, JOIN_KEYS, c.joinDelay, network.b());
        host.session.endAfter(700);
        join.session.endAfter(700);
        network.connect();
        harness::run(network, host, join, 30 * S);

        for (const Side* s : {&host, &join}) {
            ASSERT_EQ(s->session.phase(), Phase::Ended);
            EXPECT_EQ(s->session.end().status, 0) << s->session.end().message;
            EXPECT_TRUE(sameAsStraight(s->game, 700));
            EXPECT_EQ(s->session.stats().frames, 700);
            if (c.rollsBack) {
                EXPECT_GT(s->session.stats().rollbacks, 0);
            } else {
                // Only the first frames, run before any of the other's keys could be there.
                EXPECT_LE(s->session.stats().rollbacks, 1);
            }
            EXPECT_LE(s->session.stats().deepest, net::MAX_AHEAD);
            // A datagram's way there and back, as the network delays them.
            const double fastest = (c.hostToJoin.minDelayUs + c.joinToHost.minDelayUs) / 1000.0;
            const double slowest = (c.hostToJoin.maxDelayUs + c.joinToHost.maxDelayUs) / 1000.0;
            EXPECT_GE(s->session.stats().roundTripMs, fastest);
            EXPECT_LE(s->session.stats().roundTripMs, slowest + 20);
        }
        // 700 frames at 70 a second, with some room for the start and the end.
        EXPECT_LT(std::max(host.endedAt, join.endedAt), 12 * S);
    }
}

TEST(Session, EscapeOnOneSideEndsBothAfterItsFrame) {
    fake::Network network({40 * MS, 80 * MS, 0.1, 0}, {40 * MS, 80 * MS, 0.1, 0}, 3);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 2, network.b(), 300);
    network.connect();
    harness::run(network, host, join, 20 * S);
    EXPECT_EQ(join.session.end().why, Why::Quit);
    EXPECT_EQ(host.session.end().why, Why::OtherQuit);
    EXPECT_EQ(host.session.end().message, "the other player ended the match");
    for (const Side* s : {&host, &join}) {
        EXPECT_EQ(s->session.end().status, 0);
        EXPECT_EQ(s->session.end().frame, 300);
        EXPECT_TRUE(sameAsStraight(s->game, 300));
    }
}

TEST(Session, ChecksumsThatDifferEndBothAtTheirFrame) {
    fake::Network network({20 * MS, 60 * MS, 0.1, 0}, {20 * MS, 60 * MS, 0.1, 0}, 4);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    join.game.perturbAt = 123;
    network.connect();
    harness::run(network, host, join, 20 * S);
    for (const Side* s : {&host, &join}) {
        EXPECT_EQ(s->session.end().why, Why::Apart);
        EXPECT_EQ(s->session.end().status, 1);
        EXPECT_EQ(s->session.end().message, "the two games went apart at frame 130");
    }
}

TEST(Session, ASilentOtherSideIsGivenUpAfterFiveSeconds) {
    fake::Network network(steady(30), steady(30), 5);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    network.connect();
    harness::run(network, host, join, 20 * S, [&](std::int64_t t) {
        if (t == 2 * S) network.cut(true);
    });
    for (const Side* s : {&host, &join}) {
        EXPECT_EQ(s->session.end().why, Why::Lost);
        EXPECT_EQ(s->session.end().status, 1);
        EXPECT_EQ(s->session.end().message, "lost the other game: nothing heard from it for 5 seconds");
        // Within a second after five seconds of silence.
        EXPECT_GE(s->endedAt, 2 * S + 5 * S - 100 * MS);
        EXPECT_LE(s->endedAt, 2 * S + 6 * S);
    }
}

TEST(Session, AShortCutStallsBothAndTheMatchGoesOn) {
    fake::Network network(steady(30), steady(30), 6);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    host.session.endAfter(700);
    join.session.endAfter(700);
    network.connect();
    harness::run(network, host, join, 30 * S, [&](std::int64_t t) {
        if (t == 2 * S) network.cut(true);
        if (t == 3 * S) network.cut(false);
    });
    for (const Side* s : {&host, &join}) {
        EXPECT_EQ(s->session.end().status, 0) << s->session.end().message;
        EXPECT_TRUE(sameAsStraight(s->game, 700));
        // A second's cut: about 70 frame periods waited, less what was run ahead first.
        EXPECT_GE(s->session.stats().stalled, 50);
        EXPECT_LE(s->session.stats().stalled, 80);
    }
}

TEST(Session, ClosingInTheMiddleOfTheMatchEndsTheOther) {
    fake::Network network(steady(30), steady(30), 7);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    network.connect();
    harness::run(network, host, join, 10 * S, [&](std::int64_t t) {
        if (t == 2 * S) network.b().close({});
    });
    EXPECT_EQ(host.session.end().why, Why::Closed);
    EXPECT_EQ(host.session.end().status, 1);
    EXPECT_LE(host.endedAt, 2 * S + 100 * MS);
}

// A side that knows its last frame and already holds the other's keys up to it finishes
// the match even when the other closes without a goodbye (lost on a flooded link).
TEST(Session, AClosingOtherSideAfterTheLastKeysLeavesTheMatchWhole) {
    // The joiner hears the host late, so it is still waiting when the host has it all.
    fake::Network network(steady(200), steady(5), 11);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    host.session.endAfter(100);
    join.session.endAfter(100);
    network.connect();
    bool closedEarly = false;
    harness::run(network, host, join, 10 * S, [&](std::int64_t) {
        if (!closedEarly && host.game.finals.size() == 100 && !harness::ended(join)) {
            join.beginsAt = 100 * S;  // the joiner's process is gone
            network.b().close({});
            closedEarly = true;
        }
    });
    ASSERT_TRUE(closedEarly);
    EXPECT_EQ(host.session.end().status, 0) << host.session.end().message;
    EXPECT_TRUE(sameAsStraight(host.game, 100));
}

struct Difference {
    const char* name;
    std::function<void(net::MatchTerms&)> change;  // made to the joiner's terms
    const char* hostSays;
    const char* joinerSays;
};

TEST(Session, GamesThatDifferAreRefusedWithWhatDiffers) {
    const Difference cases[] = {
        {"version", [](net::MatchTerms& t) { t.version = "2.0"; }, "the other game is version 2.0, this one test",
         "the other game is version test, this one 2.0"},
        {"data file", [](net::MatchTerms& t) { t.dataHash = 99; }, "the two data files differ",
         "the two data files differ"},
        {"seed", [](net::MatchTerms& t) { t.seed = 8; }, "the two games use different seeds (7 here, 8 there)",
         "the two games use different seeds (8 here, 7 there)"},
        {"frame rate", [](net::MatchTerms& t) { t.frameRate = 60; },
         "the two games run at different frame rates (70 here, 60 there)",
         "the two games run at different frame rates (60 here, 70 there)"},
        {"rounds", [](net::MatchTerms& t) { t.rounds = 5; },
         "the two games play different rounds (no rounds here, --rounds 5 there)",
         "the two games play different rounds (--rounds 5 here, no rounds there)"},
        {"player", [](net::MatchTerms& t) { t.player = 1; }, "both games want to play player 1",
         "both games want to play player 1"},
        // Several differences: both name the same first one.
        {"version and data", [](net::MatchTerms& t) { t.version = "x"; t.dataHash = 1; },
         "the other game is version x, this one test", "the other game is version test, this one x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Network network(steady(20), steady(20), 8);
        net::MatchTerms joinTerms = harness::terms(2);
        c.change(joinTerms);
        Side host(1, HOST_KEYS, 1, network.a());
        Side join(joinTerms, JOIN_KEYS, 1, network.b());
        network.connect();
        harness::run(network, host, join, 5 * S);
        EXPECT_EQ(host.session.end().why, Why::Refused);
        EXPECT_EQ(join.session.end().why, Why::Refused);
        EXPECT_EQ(host.session.end().status, 1);
        EXPECT_EQ(join.session.end().status, 1);
        EXPECT_EQ(host.session.end().message, c.hostSays);
        EXPECT_EQ(join.session.end().message, c.joinerSays);
        EXPECT_TRUE(host.game.runs.empty());
    }
}

TEST(Session, AHelloOfAnotherProtocolIsRefusedNamingIt) {
    fake::Network network(steady(0), steady(0), 9);
    Side host(1, HOST_KEYS, 1, network.a());
    network.connect();
    network.advance(0);
    host.session.update(0);
    net::Hello foreign;
    // A game of the first protocol, whose sin, cos and atan2 were the C library's.
    foreign.protocol = 1;
    network.b().inject(net::encode(foreign));
    host.session.update(1);
    EXPECT_EQ(host.session.end().why, Why::Refused);
    EXPECT_EQ(host.session.end().message, "the other game speaks network protocol 1, this one 3");
}

TEST(Session, TheHostWaitsAgainAfterAPeerThatIsNoGameOfOurs) {
    fake::Network network(steady(10), steady(10), 10);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    network.connect();
    network.advance(20 * MS);
    host.session.update(20 * MS);
    ASSERT_EQ(host.session.phase(), Phase::Handshake);
    network.b().inject(net::Bytes{0x56, 0x01, 0x02});  // a hello cut short
    host.session.update(21 * MS);
    EXPECT_EQ(host.session.phase(), Phase::Waiting);

    // The next to connect is a real game, and they play. What the first connection left
    // at the other end goes with it.
    network.advance(40 * MS);
    for (net::LinkEvent e; network.b().poll(e);) {
    }
    Side next(2, JOIN_KEYS, 1, network.b());
    host.session.endAfter(100);
    next.session.endAfter(100);
    network.connect();
    harness::run(network, host, next, 10 * S);
    EXPECT_EQ(host.session.end().status, 0) << host.session.end().message;
    EXPECT_EQ(next.session.end().status, 0) << next.session.end().message;
    EXPECT_TRUE(sameAsStraight(host.game, 100));
    (void)join;
}

TEST(Session, WaitingEndsByCancelOrForWantOfAHost) {
    fake::Network network(steady(10), steady(10), 12);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    harness::run(network, host, join, 15 * S, [&](std::int64_t t) {
        if (t == 13 * S) host.session.cancel();
    });
    // Nothing ever connected: the host waits until cancelled, the joiner gives up.
    EXPECT_EQ(host.session.end().why, Why::Cancelled);
    EXPECT_EQ(host.session.end().status, 0);
    EXPECT_EQ(join.session.end().why, Why::CannotReach);
    EXPECT_EQ(join.session.end().status, 1);
    EXPECT_GE(join.endedAt, net::HANDSHAKE_ALLOWED_US - 1 * MS);
    EXPECT_LE(join.endedAt, net::HANDSHAKE_ALLOWED_US + 1 * S);
}

// One side starts late and its clock runs fast: the one ahead slows until they meet,
// and then neither waits for the other.
TEST(Session, TheSideAheadSlowsUntilBothAreInStep) {
    fake::Network network(steady(25), steady(25), 13);
    Side host(1, HOST_KEYS, 1, network.a());
    Side join(2, JOIN_KEYS, 1, network.b());
    join.beginsAt = 100 * MS;
    host.rate = 1.01;
    network.connect();
    std::int64_t stalledAt3s[2] = {0, 0};
    std::int64_t gapAt10s = 0;
    harness::run(network, host, join, 10 * S, [&](std::int64_t t) {
        if (t == 3 * S) {
            stalledAt3s[0] = host.session.stats().stalled;
            stalledAt3s[1] = join.session.stats().stalled;
        }
        gapAt10s = host.session.engine().frame() - join.session.engine().frame();
    });
    EXPECT_LE(std::abs(gapAt10s), 2);
    EXPECT_EQ(host.session.stats().stalled, stalledAt3s[0]);
    EXPECT_EQ(join.session.stats().stalled, stalledAt3s[1]);
    EXPECT_LT(std::abs(host.session.ahead()), 1.5);
    // The pace stays the game's: about 70 frames a second.
    EXPECT_GE(join.session.engine().frame(), 9 * 70);
    EXPECT_LE(join.session.engine().frame(), 10 * 71);
}

}  // namespace
