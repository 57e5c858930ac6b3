#pragma once
// Two sessions of the toy game over the in-memory network, each on its own clock.

#include <cstdint>
#include <memory>

#include "fake_network.h"
#include "net/net_session.h"
#include "toy_game.h"

namespace harness {

/// The terms both sides agree on unless a test changes one.
inline net::MatchTerms terms(int player) {
    net::MatchTerms t;
    t.player = player;
    t.version = "test";
    t.dataHash = 0x1234;
    t.seed = 7;
    t.frameRate = 70;
    return t;
}

/// One machine: its player's keys from seed, perhaps an Escape, its own clock.
struct Side {
    Side(int player, std::uint32_t keySeed, int delay, net::PeerLink& link, std::int64_t escapeAt = 0)
        : Side(terms(player), keySeed, delay, link, escapeAt) {}
    Side(const net::MatchTerms& t, std::uint32_t keySeed, int delay, net::PeerLink& link, std::int64_t escapeAt = 0)
        : game([player = t.player, keySeed, escapeAt](std::int64_t f) {
              FrameInput in;
              in.setPlayer(player, toy::keys(keySeed, f));
              in.set(GameKey::ESC, f == escapeAt);
              return in;
          }),
          session(game, link, net::SessionConfig{t, delay, ""}) {}

    /// This machine's clock at the network's time t: late by startUs, and fast by rate.
    std::int64_t clock(std::int64_t t) const { return startUs + static_cast<std::int64_t>(t * rate); }

    toy::Game game;
    net::NetSession session;
    std::int64_t startUs = 0;
    double rate = 1.0;
    /// The network's time from which this machine runs at all.
    std::int64_t beginsAt = 0;
    /// The network's time at which the session ended; -1 while it runs.
    std::int64_t endedAt = -1;
};

inline bool ended(const Side& s) { return s.session.phase() == net::NetSession::Phase::Ended; }

/// Runs both in steps of 250 microseconds until both have ended or untilUs; each(t)
/// runs before every step.
template <typename Each>
void run(fake::Network& network, Side& a, Side& b, std::int64_t untilUs, Each each) {
    for (std::int64_t t = network.now(); t < untilUs && !(ended(a) && ended(b)); t += 250) {
        each(t);
        network.advance(t);
        for (Side* s : {&a, &b}) {
            if (ended(*s) || t < s->beginsAt) continue;
            s->session.update(s->clock(t));
            if (ended(*s)) s->endedAt = t;
        }
    }
}
inline void run(fake::Network& network, Side& a, Side& b, std::int64_t untilUs) {
    run(network, a, b, untilUs, [](std::int64_t) {});
}

}  // namespace harness
