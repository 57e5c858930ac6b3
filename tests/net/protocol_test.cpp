// The messages' layout and the decoder's refusals.

#include <gtest/gtest.h>

#include <random>

#include "net/net_limits.h"
#include "net/protocol.h"

namespace {

using net::Bytes;
using net::Message;

// With this version the encoding puts the player at offset 4, the frame rate at 5, the rounds at
// 19, the version's length at 20 and its characters from 21. The malformed cases below patch those
// offsets, so another version string or field layout moves their targets. The seed and hash have
// bytes that all differ, so a swapped byte shows.
net::Hello sampleHello() {
    net::Hello h;
    h.protocol = net::PROTOCOL_VERSION;
    h.player = 2;
    h.frameRate = 70;
    h.seed = 0xA1B2C3D4;
    h.dataHash = 0x0102030405060708ull;
    h.rounds = 5;
    h.version = "1.0";
    return h;
}

// Encodes with the first frame at offset 11, the key count at 15 and the keys from 16. 31 sets all
// five key bits, and -3 checks that the lag keeps its sign through a single byte.
net::InputMessage sampleInput() {
    net::InputMessage m;
    m.ack = 0x11223344;
    m.now = 300;
    m.lag = -3;
    m.first = 298;
    m.keys = {0, 31, 5};
    return m;
}

// Two frames of two-byte keys from offset 11, after the host's last frame at 2, the first frame at
// 6 and the count at 10. Between them the two key values set each of the twelve key bits once.
net::Settled sampleSettled() { return net::Settled{500, 301, {0x0C1F, 0x03E0}}; }

// Holds at least one message of each type, plus an input and a settled message with no keys, so
// that a count of zero passes through the same checks. A new message type needs an entry here to
// be covered by the round trip, the cutting and the random test.
std::vector<Message> samples() {
    return {sampleHello(),
            net::Refuse{net::RefuseReason::Data},
            sampleInput(),
            net::InputMessage{7, 7, 0, 8, {}},
            net::ChecksumMessage{120, 0xFEDCBA9876543210ull},
            net::Bye{net::ByeReason::Quit, 0},
            net::Bye{net::ByeReason::Apart, 130},
            net::Ping{77},
            net::Pong{0xFFFFFFFF},
            sampleSettled(),
            net::Settled{40, 41, {}}};
}

bool refused(const Bytes& bytes) {
    Message m;
    return !net::decode(bytes, m);
}

TEST(Protocol, EveryMessageDecodesToWhatWasEncoded) {
    for (const Message& m : samples()) {
        Message back;
        std::string why;
        ASSERT_TRUE(net::decode(net::encode(m), back, &why)) << "type " << int(net::typeOf(m)) << ": " << why;
        EXPECT_TRUE(back == m) << "type " << int(net::typeOf(m));
    }
}

TEST(Protocol, FieldsAreLittleEndianByteByByte) {
    const Bytes input = {0x56, 3,                        // marker, Input
                         0x44, 0x33, 0x22, 0x11,         // ack
                         0x2C, 0x01, 0x00, 0x00,         // now 300
                         0xFD,                           // lag -3
                         0x2A, 0x01, 0x00, 0x00,         // first 298
                         3, 0, 31, 5};                   // three frames of keys
    EXPECT_EQ(net::encode(sampleInput()), input);
    const Bytes hello = {0x56, 1, 0x03, 0x00, 2, 70, 0, 0xD4, 0xC3, 0xB2, 0xA1,
                         8, 7, 6, 5, 4, 3, 2, 1, 5, 3, '1', '.', '0'};
    EXPECT_EQ(net::encode(sampleHello()), hello);
}

// Cuts run from the empty datagram to one byte short of whole. With the single extra byte refused
// too, a message's content must account for its exact length.
TEST(Protocol, EveryShortenedOrLengthenedMessageIsRefused) {
    for (const Message& m : samples()) {
        const Bytes whole = net::encode(m);
        for (std::size_t n = 0; n < whole.size(); ++n)
            EXPECT_TRUE(refused(Bytes(whole.begin(), whole.begin() + n))) << "type " << int(net::typeOf(m)) << " cut to " << n;
        Bytes longer = whole;
        longer.push_back(0);
        EXPECT_TRUE(refused(longer)) << "type " << int(net::typeOf(m)) << " one byte longer";
    }
}

struct Malformed {
    const char* name;
    // Edits the encoded bytes in place and may also resize them.
    std::function<void(Bytes&)> damage;  // applied to the sample of its type
    Message sample;
};

TEST(Protocol, FieldsOutOfRangeAreRefused) {
    // The inner lambda copies i and v because it runs after this call has returned. The checked
    // b.at throws on an offset outside the message instead of writing there.
    const auto at = [](std::size_t i, std::uint8_t v) { return [=](Bytes& b) { b.at(i) = v; }; };
    // Each case should break one rule and leave the rest intact, or another check could refuse it
    // first. That is why the counts above the most also resize the message: 65 keys come with 16 +
    // 65 bytes, so the length agrees and the limit alone is at fault. In "frames past 2^32" the
    // first of three frames is 0xFFFFFFFF, so the later two no longer fit in 32 bits.
    const Malformed cases[] = {
        {"not our marker", at(0, 0x57), net::Ping{1}},
        {"type 0", at(1, 0), net::Ping{1}},
        {"type after the last", at(1, 9), net::Ping{1}},
        {"hello: player 0", at(4, 0), sampleHello()},
        {"hello: player 3", at(4, 3), sampleHello()},
        {"hello: frame rate 0", [](Bytes& b) { b[5] = 0; b[6] = 0; }, sampleHello()},
        {"hello: rounds past the most", at(19, 100), sampleHello()},
        {"hello: version longer than its bytes", at(20, 4), sampleHello()},
        {"hello: version shorter than its bytes", at(20, 2), sampleHello()},
        {"hello: empty version", [](Bytes& b) { b.resize(21); b[20] = 0; }, sampleHello()},
        {"hello: version with a control character", at(22, '\n'), sampleHello()},
        {"hello: version with a byte above ASCII", at(22, 0xC3), sampleHello()},
        {"hello: version of 33 characters", [](Bytes& b) { b.resize(21); b[20] = 33; b.insert(b.end(), 33, 'a'); }, sampleHello()},
        {"refuse: reason 0", at(2, 0), net::Refuse{net::RefuseReason::Data}},
        {"refuse: unknown reason", at(2, 8), net::Refuse{net::RefuseReason::Data}},
        {"input: frame 0", [](Bytes& b) { b[11] = b[12] = b[13] = b[14] = 0; }, sampleInput()},
        {"input: count says more than there is", at(15, 4), sampleInput()},
        {"input: count says less than there is", at(15, 2), sampleInput()},
        {"input: count above the most", [](Bytes& b) { b[15] = 65; b.resize(16 + 65, 0); }, sampleInput()},
        {"input: key bits beyond five keys", at(17, 32), sampleInput()},
        {"input: frames past 2^32", [](Bytes& b) { b[11] = b[12] = b[13] = b[14] = 0xFF; }, sampleInput()},
        {"checksum: frame 0", [](Bytes& b) { b[2] = b[3] = b[4] = b[5] = 0; }, net::ChecksumMessage{120, 1}},
        {"checksum: not a checksum frame", at(2, 121), net::ChecksumMessage{120, 1}},
        {"bye: unknown reason", at(2, 2), net::Bye{net::ByeReason::Quit, 5}},
        {"bye: apart at a frame without a checksum", at(3, 131), net::Bye{net::ByeReason::Apart, 130}},
        {"settled: frame 0", [](Bytes& b) { b[6] = b[7] = b[8] = b[9] = 0; }, sampleSettled()},
        {"settled: frames past the host's last", [](Bytes& b) { b[2] = b[3] = b[4] = b[5] = 0; }, sampleSettled()},
        {"settled: count says more than there is", at(10, 3), sampleSettled()},
        {"settled: count above the most", [](Bytes& b) { b[10] = 201; b.resize(11 + 2 * 201, 0); }, sampleSettled()},
        {"settled: key bits beyond twelve keys", at(12, 0x10), sampleSettled()},
        {"oversized", [](Bytes& b) { b.resize(net::MAX_DATAGRAM + 1, 0); }, sampleInput()},
    };
    for (const auto& c : cases) {
        Bytes bytes = net::encode(c.sample);
        c.damage(bytes);
        EXPECT_TRUE(refused(bytes)) << c.name;
    }
    // The most frames a message carries is still a message.
    net::InputMessage full = sampleInput();
    full.keys.assign(net::MAX_INPUTS_PER_MESSAGE, 31);
    EXPECT_FALSE(refused(net::encode(full)));
}

// After the protocol number come three 0xFF bytes, which as a current Hello would be player 255 in
// a message cut short. Decoding must therefore stop at a foreign protocol number, leaving the
// version empty.
TEST(Protocol, AHelloOfAnotherVersionIsReadOnlyForItsVersion) {
    // The first protocol's Hello, from a game whose sin, cos and atan2 were the C library's
    // (a layout without the rounds, too).
    Bytes foreign = {0x56, 1, 0x01, 0x00, 0xFF, 0xFF, 0xFF};
    Message m;
    ASSERT_TRUE(net::decode(foreign, m));
    EXPECT_EQ(std::get<net::Hello>(m).protocol, 1);
    EXPECT_TRUE(std::get<net::Hello>(m).version.empty());
}

// Random datagrams: the decoder never reads past the end (the sanitized build checks),
// and whatever it accepts is exactly the encoding of what it decoded, so no byte of an
// accepted datagram went unchecked.
TEST(Protocol, RandomDatagramsAreRefusedOrExactlyAMessage) {
    // The fixed seed gives the same datagrams on every run, so a failure can be repeated.
    std::mt19937 random(1);
    const auto samplesBytes = [] {
        std::vector<Bytes> out;
        for (const Message& m : samples()) out.push_back(net::encode(m));
        return out;
    }();
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        Bytes b;
        if (i % 2) {
            // A real message with a few bytes changed, cut or grown.
            b = samplesBytes[random() % samplesBytes.size()];
            // Makes one to four writes, which may hit the same byte twice or leave its value as it
            // was. This has to come before the resize, which can empty the buffer and make the
            // modulo divide by zero.
            for (int k = random() % 4; k >= 0; --k) b[random() % b.size()] = static_cast<std::uint8_t>(random());
            if (random() % 4 == 0) b.resize(random() % (b.size() + 3));
        } else {
            b.resize(random() % 40);
            for (auto& x : b) x = static_cast<std::uint8_t>(random());
            // Without the marker nearly all of these would be refused at their first byte and the
            // later checks would hardly be reached.
            if (b.size() > 1 && random() % 2) b[0] = net::MESSAGE_MARKER;
        }
        Message m;
        if (!net::decode(b, m)) continue;
        ++accepted;
        // A Hello of another protocol is read only as far as its version, so encoding it again
        // would not give back the bytes that followed.
        if (const auto* h = std::get_if<net::Hello>(&m); h && h->protocol != net::PROTOCOL_VERSION) continue;
        ASSERT_EQ(net::encode(m), b);
    }
    // Keeps the test from passing with nothing compared, as it would if the decoder refused
    // everything.
    EXPECT_GT(accepted, 1000);
}

}  // namespace
