/*
 * Turns messages into datagrams and back. A datagram is a marker byte, a type byte and a body;
 * Encoder writes the body field by field and decodeBody reads it in the same order, so the two
 * must change together. Decoding checks size, marker and type, then the body's lengths and ranges,
 * and stops at the first failure. These checks look at the message alone: whether it fits the
 * match at that moment is for NetSession to judge. Nothing is kept between calls.
 */
#include "net/protocol.h"

#include "net/net_limits.h"

namespace net {
namespace {

// The marker and the type.
constexpr std::size_t HEADER = 2;

// The visitor encode uses, with one overload for each message type: a type added to Message does
// not compile until its body is written here.
struct Encoder {
    ByteWriter& w;
    void operator()(const Hello& m) const {
        w.u16(m.protocol);
        w.u8(m.player);
        w.u16(m.frameRate);
        w.u32(m.seed);
        w.u64(m.dataHash);
        w.u8(m.rounds);
        // The length travels in one byte and decodeHello takes 1 to MAX_VERSION_LENGTH, so the
        // version must be within that when it gets here.
        w.u8(static_cast<std::uint8_t>(m.version.size()));
        w.chars(m.version);
    }
    void operator()(const Refuse& m) const { w.u8(static_cast<std::uint8_t>(m.reason)); }
    void operator()(const InputMessage& m) const {
        w.u32(m.ack);
        w.u32(m.now);
        w.i8(m.lag);
        w.u32(m.first);
        w.u8(static_cast<std::uint8_t>(m.keys.size()));
        for (std::uint8_t k : m.keys) w.u8(k);
    }
    void operator()(const ChecksumMessage& m) const {
        w.u32(m.frame);
        w.u64(m.value);
    }
    void operator()(const Bye& m) const {
        w.u8(static_cast<std::uint8_t>(m.reason));
        w.u32(m.frame);
    }
    void operator()(const Settled& m) const {
        w.u32(m.latest);
        w.u32(m.first);
        w.u8(static_cast<std::uint8_t>(m.held.size()));
        for (std::uint16_t h : m.held) w.u16(h);
    }
    void operator()(const Ping& m) const { w.u32(m.id); }
    void operator()(const Pong& m) const { w.u32(m.id); }
};

// Lets a check reject in one return statement; why may be null when the caller wants no reason.
bool fail(std::string* why, const char* what) {
    if (why) *why = what;
    return false;
}

// Frame 0 would pass the remainder test, so the lower bound is what rules it out.
bool checksumFrameValid(std::uint32_t frame) { return frame >= CHECKSUM_INTERVAL && frame % CHECKSUM_INTERVAL == 0; }

// For another protocol this returns true with only m.protocol read, so the handshake gets a hello
// it can compare and refuse; look at protocol before using any other field.
bool decodeHello(ByteReader& r, Hello& m, std::string* why) {
    m.protocol = r.u16();
    if (!r.ok()) return fail(why, "hello too short");
    // Another version's hello is read no further: its layout past the version is its own.
    if (m.protocol != PROTOCOL_VERSION) return true;
    m.player = r.u8();
    m.frameRate = r.u16();
    m.seed = r.u32();
    m.dataHash = r.u64();
    m.rounds = r.u8();
    const std::uint8_t length = r.u8();
    // One check covers the whole run of reads, and must come before any of the values is used.
    if (!r.ok()) return fail(why, "hello too short");
    if (m.player != 1 && m.player != 2) return fail(why, "hello: player not 1 or 2");
    if (m.frameRate == 0 || m.frameRate > 1000) return fail(why, "hello: frame rate out of range");
    if (m.rounds > MAX_MATCH_ROUNDS) return fail(why, "hello: rounds out of range");
    if (length == 0 || length > MAX_VERSION_LENGTH) return fail(why, "hello: version length out of range");
    if (r.left() != length) return fail(why, "hello: length does not match its version");
    m.version = r.chars(length);
    // Space to tilde passes. A byte from 0x80 up fails either way: it is negative where char is
    // signed, above 0x7E where it is not.
    for (char c : m.version)
        if (c < 0x20 || c > 0x7E) return fail(why, "hello: version not printable");
    return true;
}

bool decodeInput(ByteReader& r, InputMessage& m, std::string* why) {
    m.ack = r.u32();
    m.now = r.u32();
    m.lag = r.i8();
    m.first = r.u32();
    const std::uint8_t count = r.u8();
    if (!r.ok()) return fail(why, "input too short");
    if (count > MAX_INPUTS_PER_MESSAGE) return fail(why, "input: too many frames");
    if (r.left() != count) return fail(why, "input: length does not match its count");
    // Holds without keys too: a message with count 0, a bare acknowledgement, still has to name a
    // frame from 1 up.
    if (m.first == 0) return fail(why, "input: frame 0");
    // Summed in 64 bits, as 32 would wrap: first 4294967295 with one key just fits, with two it is
    // refused.
    if (static_cast<std::uint64_t>(m.first) + count - 1 > 0xFFFFFFFFull) return fail(why, "input: frames overflow");
    // By now count equals the bytes left, so the list is never larger than what arrived.
    m.keys.resize(count);
    for (auto& k : m.keys) {
        k = r.u8();
        if (k > FrameInput::PLAYER1_MASK) return fail(why, "input: key bits out of range");
    }
    return true;
}

// out is assigned only after the whole body has passed, so on false it still holds what the caller
// had.
bool decodeBody(MessageType type, ByteReader& r, Message& out, std::string* why) {
    switch (type) {
        case MessageType::Hello: {
            Hello m;
            if (!decodeHello(r, m, why)) return false;
            out = m;
            return true;
        }
        case MessageType::Refuse: {
            Refuse m;
            const std::uint8_t reason = r.u8();
            if (!r.ok() || r.left() != 0) return fail(why, "refuse: wrong length");
            // Tested on the raw byte, before the cast. Reason 0 is refused here, while a Bye
            // accepts it.
            if (reason < 1 || reason > REFUSE_REASON_LAST) return fail(why, "refuse: unknown reason");
            m.reason = static_cast<RefuseReason>(reason);
            out = m;
            return true;
        }
        case MessageType::Input: {
            InputMessage m;
            if (!decodeInput(r, m, why)) return false;
            out = std::move(m);
            return true;
        }
        case MessageType::Checksum: {
            ChecksumMessage m;
            m.frame = r.u32();
            m.value = r.u64();
            if (!r.ok() || r.left() != 0) return fail(why, "checksum: wrong length");
            if (!checksumFrameValid(m.frame)) return fail(why, "checksum: not a checksum frame");
            out = m;
            return true;
        }
        case MessageType::Bye: {
            Bye m;
            const std::uint8_t reason = r.u8();
            m.frame = r.u32();
            if (!r.ok() || r.left() != 0) return fail(why, "bye: wrong length");
            if (reason > static_cast<std::uint8_t>(ByeReason::Apart)) return fail(why, "bye: unknown reason");
            m.reason = static_cast<ByeReason>(reason);
            // Other reasons may name any frame here; NetSession holds it against the frames it
            // has.
            if (m.reason == ByeReason::Apart && !checksumFrameValid(m.frame))
                return fail(why, "bye: apart at a frame without a checksum");
            out = m;
            return true;
        }
        // With latest 10, first 8 allows at most 3 frames, 8 to 10; with no frames, first may be
        // 11 but not 12.
        case MessageType::Settled: {
            Settled m;
            m.latest = r.u32();
            m.first = r.u32();
            const std::uint8_t count = r.u8();
            if (!r.ok()) return fail(why, "settled too short");
            if (count > MAX_SETTLED_PER_MESSAGE) return fail(why, "settled: too many frames");
            if (r.left() != 2u * count) return fail(why, "settled: length does not match its count");
            if (m.first == 0) return fail(why, "settled: frame 0");
            // Frames up to the latest; without frames, the next one to come.
            if (static_cast<std::uint64_t>(m.first) + count > static_cast<std::uint64_t>(m.latest) + 1)
                return fail(why, "settled: frames past the latest");
            m.held.resize(count);
            for (auto& h : m.held) {
                h = r.u16();
                if (h > FrameInput::ALL_MASK) return fail(why, "settled: key bits out of range");
            }
            out = std::move(m);
            return true;
        }
        case MessageType::Ping:
        case MessageType::Pong: {
            const std::uint32_t id = r.u32();
            if (!r.ok() || r.left() != 0) return fail(why, "ping: wrong length");
            if (type == MessageType::Ping)
                out = Ping{id};
            else
                out = Pong{id};
            return true;
        }
    }
    // decode has turned away type bytes outside the enum's range, so this is reached only by a
    // type that has no case above.
    return fail(why, "unknown type");
}

}  // namespace

// Relies on Message listing its alternatives in the order of MessageType, with index 0 as type 1;
// reordering one without the other would mislabel datagrams.
MessageType typeOf(const Message& message) { return static_cast<MessageType>(message.index() + 1); }

// Checks nothing: the limits decode enforces must already hold for the message.
Bytes encode(const Message& message) {
    Bytes out;
    ByteWriter w(out);
    w.u8(MESSAGE_MARKER);
    w.u8(static_cast<std::uint8_t>(typeOf(message)));
    std::visit(Encoder{w}, message);
    return out;
}

// Size is tested first, so the marker and type bytes are read only when they exist.
bool decode(const std::uint8_t* data, std::size_t size, Message& out, std::string* why) {
    if (size > static_cast<std::size_t>(MAX_DATAGRAM)) return fail(why, "oversized");
    if (size < HEADER) return fail(why, "too short for a message");
    if (data[0] != MESSAGE_MARKER) return fail(why, "not a message of this game");
    const std::uint8_t type = data[1];
    // Takes Hello as the lowest type and Settled as the highest; a type added after Settled is
    // refused until this bound moves.
    if (type < static_cast<std::uint8_t>(MessageType::Hello) || type > static_cast<std::uint8_t>(MessageType::Settled))
        return fail(why, "unknown type");
    ByteReader r(data + HEADER, size - HEADER);
    return decodeBody(static_cast<MessageType>(type), r, out, why);
}

}  // namespace net
