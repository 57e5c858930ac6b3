// Messages that are well formed but do not fit the match at the moment they arrive:
// each is refused, changes nothing, and the match goes on to the right end.

#include <gtest/gtest.h>

#include <functional>

#include "match_harness.h"
#include "net/protocol.h"

namespace {

using harness::Side;

// Times here are in microseconds.
constexpr std::int64_t MS = 1000;
constexpr std::int64_t S = 1000000;

// The datagram is made by a function, not stored, because the frame numbers that misfit depend on
// how far the match has come when the case runs.
struct Misfit {
    const char* name;
    // The datagram, made from what the receiving side (host) has at that moment and
    // from what the other side sent so far.
    std::function<net::Bytes(const net::RollbackEngine& host, const std::vector<net::Bytes>& joinerSent)> make;
};

// Takes the engine's 64-bit frame numbers and narrows them to the 32 bits of the message. Lag is
// always 0, as no case here is about it.
net::Bytes input(std::int64_t ack, std::int64_t now, std::int64_t first, std::vector<std::uint8_t> keys) {
    return net::encode(net::InputMessage{static_cast<std::uint32_t>(ack), static_cast<std::uint32_t>(now), 0,
                                         static_cast<std::uint32_t>(first), std::move(keys)});
}

// The joiner's checksum messages, in the order sent.
std::vector<net::Bytes> checksumsOf(const std::vector<net::Bytes>& sent) {
    std::vector<net::Bytes> out;
    for (const auto& b : sent) {
        net::Message m;
        // Keeps the bytes as they were sent, so a replayed checksum is identical to the real one.
        // Callers take front or back and so need at least one.
        if (net::decode(b, m) && net::typeOf(m) == net::MessageType::Checksum) out.push_back(b);
    }
    return out;
}

std::uint32_t u32(std::int64_t v) { return static_cast<std::uint32_t>(v); }

// Apart from the last case, the datagrams are well formed, so the session and not the decoder has
// to refuse them. Each case runs on the same match, so a misfit that did change something would
// also disturb the cases after it and the final history.
TEST(SessionRefuses, MessagesThatDoNotFitTheMatch) {
    const Misfit cases[] = {
        {"keys after a gap",
         [](const auto& h, const auto&) { return input(0, h.remoteReceived(), h.remoteReceived() + 2, {0}); }},
        {"keys that contradict keys received",
         [](const auto& h, const auto&) {
             // Flipping the lowest bit turns keys 5 into 4, for example. The result stays within
             // the five key bits, so only the clash with the keys already held is wrong.
             const std::int64_t f = h.remoteReceived();
             return input(0, f, f, {static_cast<std::uint8_t>(h.remoteBits(f) ^ 1)});
         }},
        {"an acknowledgement of keys never sent",
         [](const auto& h, const auto&) { return input(h.localLatest() + 1, h.remoteReceived(), h.remoteReceived() + 1, {}); }},
        {"a frame further ahead than anyone may run",
         [](const auto& h, const auto&) { return input(0, h.localLatest() + net::MAX_AHEAD + 1, 1, {}); }},
        {"keys further ahead than any input delay",
         [](const auto& h, const auto&) {
             // The keys start right after the last one received, so there is no gap; the last of
             // them lies one frame too far past now.
             return input(0, h.remoteReceived(), h.remoteReceived() + 1, std::vector<std::uint8_t>(net::MAX_INPUT_DELAY + 1, 0));
         }},
        {"a checksum repeated", [](const auto&, const auto& sent) { return checksumsOf(sent).back(); }},
        {"a checksum out of order", [](const auto&, const auto& sent) { return checksumsOf(sent).front(); }},
        {"a checksum of a frame the other cannot have made final",
         [](const auto& h, const auto&) {
             // The next multiple of ten after the host's latest local keys: 143 gives 150, and 140
             // also gives 150. A multiple of ten is needed to get past the decoder.
             return net::encode(net::ChecksumMessage{u32((h.localLatest() / 10 + 1) * 10), 1});
         }},
        {"a hello in the match", [](const auto&, const auto&) { return net::encode(net::helloOf(harness::terms(2))); }},
        {"a refusal once playing",
         [](const auto&, const auto&) { return net::encode(net::Refuse{net::RefuseReason::Data}); }},
        {"a pong never asked for", [](const auto&, const auto&) { return net::encode(net::Pong{999999}); }},
        {"a quit after keys never received",
         [](const auto& h, const auto&) {
             return net::encode(net::Bye{net::ByeReason::Quit, u32(h.remoteReceived() + 1)});
         }},
        {"a quit before a final frame",
         [](const auto& h, const auto&) { return net::encode(net::Bye{net::ByeReason::Quit, u32(h.finalFrame() - 1)}); }},
        {"apart at a frame not compared yet",
         [](const auto& h, const auto&) {
             // The first checksum frame after the host's final frame, so 134 gives 140.
             return net::encode(net::Bye{net::ByeReason::Apart, u32((h.finalFrame() / 10 + 1) * 10)});
         }},
        {"no message at all", [](const auto&, const auto&) { return net::Bytes{0x56, 3, 1, 2}; }},
    };

    fake::Network network({10 * MS, 10 * MS, 0, 0}, {10 * MS, 10 * MS, 0, 0}, 1);
    Side host(1, 101, 1, network.a());
    Side join(2, 202, 1, network.b());
    network.connect();
    harness::run(network, host, join, 2 * S);
    // The cases need a running match: a hello or a refusal is out of place only once playing, and
    // the checksum cases replay messages already sent.
    ASSERT_EQ(host.session.phase(), net::NetSession::Phase::Playing);
    ASSERT_GT(host.session.engine().finalFrame(), 100);

    // The clock stays at the moment the run stopped, for every case.
    std::int64_t t = 2 * S;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& engine = host.session.engine();
        // The engine is held by reference and shows the state after the update, while these two
        // counts are copies from before it.
        const auto refusedBefore = host.session.stats().refused;
        const auto receivedBefore = engine.remoteReceived();
        network.b().inject(c.make(engine, network.b().sent));
        host.session.update(host.clock(t));
        // Exactly one more: the injected datagram was refused and nothing else was.
        EXPECT_EQ(host.session.stats().refused, refusedBefore + 1);
        EXPECT_EQ(engine.remoteReceived(), receivedBefore);
        EXPECT_EQ(host.session.phase(), net::NetSession::Phase::Playing);
    }

    host.session.endAfter(400);
    join.session.endAfter(400);
    harness::run(network, host, join, 20 * S);
    // 101 and 202 are the numbers the two sides were built with, so this is the history of the
    // same keys played without a network.
    const auto straight = toy::straightRun(101, 202, 400);
    for (const Side* s : {&host, &join}) {
        EXPECT_EQ(s->session.end().status, 0) << s->session.end().message;
        // Compares the whole final history on both sides, so a misfit that slipped in a wrong key
        // would show here even if the counts above had held.
        EXPECT_TRUE(s->game.finals == straight);
    }
}

}  // namespace
