// When the other side is given up, and when it is not: a peer that stalls while it
// still sends, a handshake on a lossy link, a process stopped and resumed, a match left
// while it waits.

#include <gtest/gtest.h>

#include <string>

#include "hostile_link.h"
#include "match_harness.h"

namespace {

using harness::Side;
using Why = net::SessionEnd::Why;
using Phase = net::NetSession::Phase;

constexpr std::int64_t MS = 1000;
constexpr std::int64_t S = 1000000;

fake::Conditions steady(std::int64_t ms) { return fake::Conditions{ms * MS, ms * MS, 0, 0}; }

struct StallCase {
    const char* name;
    hostile::Mode mode;
};

// Whatever the stalled peer still sends, its moves stop: the other side ends it within a
// second after five seconds without keys of a new frame, and says so.
TEST(Liveness, APeerThatStopsItsMovesIsEndedWhateverElseItSends) {
    const StallCase cases[] = {
        {"pings only", hostile::Mode::PingsOnly},
        {"inputs without keys", hostile::Mode::NoKeys},
        {"only keys sent before", hostile::Mode::OldKeys},
        {"checksums and pings, no inputs", hostile::Mode::NoInputs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Network network({10 * MS, 40 * MS, 0.1, 0}, {10 * MS, 40 * MS, 0.1, 0}, 21);
        hostile::Link peerLink(network.b(), c.mode);
        Side host(1, 101, 1, network.a());
        Side peer(2, 202, 1, peerLink);
        network.connect();
        constexpr std::int64_t TURNS_AT = 2 * S;
        harness::run(network, host, peer, 30 * S, [&](std::int64_t t) {
            if (t == TURNS_AT) peerLink.turn(peer.session.engine().localLatest());
        });
        ASSERT_TRUE(harness::ended(host));
        EXPECT_EQ(host.session.end().why, Why::Lost);
        EXPECT_EQ(host.session.end().status, 1);
        EXPECT_EQ(host.session.end().message, "lost the other game: it stopped sending its moves for 5 seconds");
        EXPECT_GE(host.endedAt, TURNS_AT + 5 * S - 100 * MS);
        EXPECT_LE(host.endedAt, TURNS_AT + 6 * S);
    }
}

struct HandshakeCase {
    const char* name;
    std::int64_t hostHelloLateUs, joinHelloLateUs;
};

// ENet sends a lost greeting again after 0.5, 1, 2 and 4 seconds, at most a second
// apart here: a greeting that comes that late is still a match.
TEST(Liveness, AHandshakeWaitsAsLongAsTheLibrarysResendsNeed) {
    const HandshakeCase cases[] = {
        {"on time", 0, 0},
        {"the joiner's greeting after four lost sends", 0, 7500 * MS},
        {"the host's greeting after four lost sends", 7500 * MS, 0},
        {"both greetings late", 9 * S, 8 * S},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Conditions toJoin = steady(30), toHost = steady(30);
        toJoin.reliableLateUs = c.hostHelloLateUs;
        toJoin.reliableLateCount = 1;
        toHost.reliableLateUs = c.joinHelloLateUs;
        toHost.reliableLateCount = 1;
        fake::Network network(toJoin, toHost, 22);
        Side host(1, 101, 1, network.a());
        Side join(2, 202, 1, network.b());
        host.session.endAfter(140);
        join.session.endAfter(140);
        network.connect();
        harness::run(network, host, join, 30 * S);
        for (const Side* s : {&host, &join}) {
            EXPECT_EQ(s->session.end().status, 0) << s->session.end().message;
            EXPECT_TRUE(s->game.finals == toy::straightRun(101, 202, 140));
        }
    }
}

TEST(Liveness, AHostKilledInTheHandshakeIsGivenUpWithinSixSeconds) {
    fake::Network network(steady(20), steady(20), 23);
    Side host(1, 101, 1, network.a());
    Side join(2, 202, 1, network.b());
    host.beginsAt = 1000 * S;  // its process is gone as the connection is made
    network.connect();
    harness::run(network, host, join, 20 * S);
    ASSERT_TRUE(harness::ended(join));
    EXPECT_EQ(join.session.end().status, 1);
    EXPECT_EQ(join.session.end().message,
              "lost the other game before the match began: nothing heard from it for 5 seconds");
    EXPECT_LE(join.endedAt, 6 * S);
}

// A game that connects and answers but never greets keeps the host no longer than a
// handshake may take; the host says so and the next game plays.
TEST(Liveness, TheHostWaitsAgainAfterAGameThatNeverGreets) {
    fake::Network network(steady(20), steady(20), 24);
    hostile::Link mute(network.b(), hostile::Mode::NoGreeting);
    mute.turn(0);
    Side host(1, 101, 1, network.a());
    Side quiet(2, 202, 1, mute);
    network.connect();
    std::string notice;
    std::int64_t waitingAgainAt = -1;
    harness::run(network, host, quiet, 12 * S, [&](std::int64_t t) {
        if (waitingAgainAt < 0 && t > 1 * S && host.session.phase() == Phase::Waiting) waitingAgainAt = t;
    });
    EXPECT_GE(waitingAgainAt, net::HANDSHAKE_ALLOWED_US);
    EXPECT_LE(waitingAgainAt, net::HANDSHAKE_ALLOWED_US + 100 * MS);
    ASSERT_TRUE(host.session.takeNotice(notice));
    EXPECT_EQ(notice, "a game connected but did not complete the handshake within 10 seconds; waiting for another");
    EXPECT_FALSE(host.session.takeNotice(notice));
}

struct PauseCase {
    const char* name;
    std::int64_t pauseUs;
    bool goesOn;
};

// One process stopped (a debugger, a suspended machine) and resumed: what waited on its
// socket meanwhile is not news of the other side.
TEST(Liveness, DatagramsThatWaitedThroughAPauseAreNotTakenForLife) {
    const PauseCase cases[] = {
        {"three seconds: the match goes on", 3 * S, true},
        {"eight seconds: the other side gave up meanwhile", 8 * S, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Network network(steady(20), steady(20), 25);
        Side host(1, 101, 1, network.a());
        Side join(2, 202, 1, network.b());
        host.session.endAfter(1000);
        join.session.endAfter(1000);
        network.connect();
        constexpr std::int64_t PAUSE_AT = 2 * S;
        const std::int64_t resumeAt = PAUSE_AT + c.pauseUs;
        for (std::int64_t t = 0; t < 40 * S && !(harness::ended(host) && harness::ended(join)); t += 250) {
            // The joiner's goodbye, if it gives up, is lost with the network behind it.
            if (harness::ended(join)) network.cut(true);
            network.advance(t);
            for (Side* s : {&host, &join}) {
                if (harness::ended(*s) || (s == &host && t >= PAUSE_AT && t < resumeAt)) continue;
                s->session.update(t);
                if (harness::ended(*s)) s->endedAt = t;
            }
        }
        if (c.goesOn) {
            for (const Side* s : {&host, &join}) EXPECT_EQ(s->session.end().status, 0) << s->session.end().message;
            EXPECT_TRUE(host.game.finals == toy::straightRun(101, 202, 1000));
        } else {
            EXPECT_EQ(join.session.end().why, Why::Lost);
            EXPECT_EQ(host.session.end().why, Why::Lost);
            EXPECT_LE(host.endedAt, resumeAt + 100 * MS);
        }
    }
}

// Left while it waits for the other side: at once, status 0; while it runs the wait is 0.
TEST(Liveness, AMatchWaitingForTheOtherSideCanBeLeftAtOnce) {
    fake::Network network(steady(20), steady(20), 26);
    Side host(1, 101, 1, network.a());
    Side join(2, 202, 1, network.b());
    network.connect();
    std::int64_t waitingWhileRunning = -1;
    harness::run(network, host, join, 3 * S, [&](std::int64_t t) {
        if (t == 1 * S) waitingWhileRunning = host.session.waitingUs(host.clock(t));
        if (t == 2 * S) network.cut(true);
    });
    EXPECT_EQ(waitingWhileRunning, 0);
    // A second into the cut: the host ran its frames ahead and has waited since.
    const std::int64_t waited = host.session.waitingUs(host.clock(3 * S));
    EXPECT_GE(waited, 800 * MS);
    EXPECT_LE(waited, 1 * S);
    host.session.abandon();
    EXPECT_EQ(host.session.phase(), Phase::Ended);
    EXPECT_EQ(host.session.end().why, Why::Quit);
    EXPECT_EQ(host.session.end().status, 0);
}

}  // namespace
