#include "fuzz_damage.h"

#include "net/net_limits.h"
#include "net/protocol.h"

namespace fuzz {
namespace {

std::uint8_t byte(Random& random) { return static_cast<std::uint8_t>(random()); }
int below(Random& random, int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

}  // namespace

net::Bytes garbage(Random& random) {
    const int shape = below(random, 4);
    const int length = shape == 0 ? below(random, 1600) : below(random, 64);
    net::Bytes b(static_cast<std::size_t>(length));
    for (auto& x : b) x = byte(random);
    if (shape == 1 && b.size() >= 2) {
        b[0] = net::MESSAGE_MARKER;
        b[1] = static_cast<std::uint8_t>(1 + below(random, 8));
    }
    if (shape == 2 && b.size() >= 4) {
        // An ENet header: peer id with the flags, then a command byte.
        b[0] = byte(random) & 0x8F;
        b[1] = below(random, 2) ? 0xFF : byte(random);
        b[2] = static_cast<std::uint8_t>(1 + below(random, 12));
    }
    return b;
}

net::Bytes damaged(const net::Bytes& bytes, Random& random) {
    net::Bytes b = bytes;
    switch (below(random, 5)) {
        case 0:
            for (int k = 1 + below(random, 3); k > 0 && !b.empty(); --k) b[below(random, static_cast<int>(b.size()))] = byte(random);
            break;
        case 1:
            b.resize(b.empty() ? 0 : static_cast<std::size_t>(below(random, static_cast<int>(b.size()))));
            break;
        case 2:
            for (int k = 1 + below(random, 40); k > 0; --k) b.push_back(byte(random));
            break;
        case 3:
            if (b.size() >= 2) b[1] = byte(random);
            break;
        default:
            // A count or length field of any message: bytes 2 ... 20 hold them all.
            if (b.size() > 2) b[2 + below(random, static_cast<int>(std::min<std::size_t>(b.size() - 2, 19)))] ^= 0xFF;
            break;
    }
    return b;
}

bool harmlessInHandshake(const net::Bytes& bytes) {
    net::Message m;
    if (!net::decode(bytes, m)) return true;
    // A Hello would start the match or end it; a Refuse would end it.
    return net::typeOf(m) != net::MessageType::Hello && net::typeOf(m) != net::MessageType::Refuse;
}

bool harmlessInMatch(const net::Bytes& bytes) {
    net::Message m;
    if (!net::decode(bytes, m)) return true;
    const auto t = net::typeOf(m);
    return t == net::MessageType::Hello || t == net::MessageType::Ping || t == net::MessageType::Pong;
}

std::vector<net::Bytes> misfits(const net::NetSession& session, Random& random) {
    const net::RollbackEngine& ours = session.engine();
    const std::int64_t sent = ours.localLatest();       // the last of our keys the host may have
    const std::int64_t acked = session.peerAck();       // the last of our keys the host surely has
    const std::int64_t frame = ours.frame();
    const std::int64_t theirs = ours.remoteReceived();  // the host's keys we have
    std::vector<net::Bytes> out;
    if (theirs <= 50) return out;
    const auto u32 = [](std::int64_t v) { return static_cast<std::uint32_t>(v); };
    const auto input = [&](std::int64_t ack, std::int64_t now, std::int64_t first, std::vector<std::uint8_t> keys) {
        return net::encode(net::InputMessage{u32(ack), u32(now), 0, u32(first), std::move(keys)});
    };
    // Keys after a gap, or beyond any input delay.
    out.push_back(input(theirs, frame, sent + 2 + below(random, 50), {0, 1}));
    out.push_back(input(theirs, frame, sent + 1, std::vector<std::uint8_t>(net::MAX_INPUT_DELAY + 20, 3)));
    // Keys contradicting keys the host has (and still remembers).
    if (acked > 20) {
        const std::int64_t f = acked - below(random, 20);
        out.push_back(input(theirs, frame, f, {static_cast<std::uint8_t>(ours.localBits(f) ^ (1 + below(random, 31)))}));
    }
    // An acknowledgement, or a frame, far beyond what the host can have.
    out.push_back(input(theirs + 200 + below(random, 1000), frame, sent + 1, {}));
    out.push_back(input(theirs, frame + 200 + below(random, 1000), sent + 1, {}));
    // Checksums no one can have yet, farewells that cannot be.
    const std::int64_t far = (sent / net::CHECKSUM_INTERVAL + 50 + below(random, 50)) * net::CHECKSUM_INTERVAL;
    out.push_back(net::encode(net::ChecksumMessage{u32(far), (std::uint64_t(random()) << 32) | random()}));
    out.push_back(net::encode(net::Bye{net::ByeReason::Quit, u32(sent + 500 + below(random, 500))}));
    out.push_back(net::encode(net::Bye{net::ByeReason::Apart, u32(far)}));
    out.push_back(net::encode(net::Bye{net::ByeReason::Quit, 0}));
    // Words of the handshake in the match, pings and pongs of no one's.
    out.push_back(net::encode(net::Refuse{static_cast<net::RefuseReason>(1 + below(random, net::REFUSE_REASON_LAST))}));
    net::Hello hello;
    hello.protocol = static_cast<std::uint16_t>(below(random, 3));
    hello.player = 2;
    hello.frameRate = 70;
    hello.version = "fuzz";
    out.push_back(net::encode(hello));
    out.push_back(net::encode(net::Pong{static_cast<std::uint32_t>(random())}));
    return out;
}

}  // namespace fuzz
