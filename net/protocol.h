#pragma once
// The messages of a network match and their encoding. Every message starts with a
// marker byte and its type; the layout of each is fixed, little-endian, and a decoder
// accepts only a datagram of exactly that layout with every field in its range. What a
// field must be given the match so far (frames within the window, acknowledgements of
// what was sent) is checked by the session that receives it.
//
//   Hello     protocol u16, player u8, frame rate u16, seed u32, data hash u64,
//             rounds u8, version length u8, version characters
//   Refuse    reason u8
//   Input     ack u32, now u32, lag i8, first u32, count u8, count x keys u8
//   Checksum  frame u32, value u64
//   Bye       reason u8, frame u32
//   Ping      id u32
//   Pong      id u32
//   Settled   latest u32, first u32, count u8, count x held u16   (host to spectators)

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "net/byte_io.h"
#include "net/player_bits.h"

namespace net {

/// First byte of every message: a cheap first filter against stray datagrams.
constexpr std::uint8_t MESSAGE_MARKER = 0x56;

enum class MessageType : std::uint8_t {
    Hello = 1, Refuse = 2, Input = 3, Checksum = 4, Bye = 5, Ping = 6, Pong = 7, Settled = 8
};

/// What each side says about itself on connecting: everything that must be equal for
/// both to compute the same match. The input delay is each side's own and not in it.
struct Hello {
    std::uint16_t protocol = 0;  ///< PROTOCOL_VERSION of the sender
    std::uint8_t player = 0;     ///< the player the sender plays, 1 or 2
    std::uint16_t frameRate = 0; ///< frames per second
    std::uint32_t seed = 0;      ///< the game's random seed
    std::uint64_t dataHash = 0;  ///< hash of the data file
    std::uint8_t rounds = 0;     ///< rounds a player needs to win the match, 0 for a match without rounds
    std::string version;         ///< the program's version, 1 ... MAX_VERSION_LENGTH printable characters

    bool operator==(const Hello& o) const {
        return protocol == o.protocol && player == o.player && frameRate == o.frameRate && seed == o.seed &&
               dataHash == o.dataHash && rounds == o.rounds && version == o.version;
    }
};

/// Why a handshake is refused: the first thing found to differ.
enum class RefuseReason : std::uint8_t { Protocol = 1, Player, Version, Data, Seed, FrameRate, Rounds };
constexpr int REFUSE_REASON_LAST = static_cast<int>(RefuseReason::Rounds);

struct Refuse {
    RefuseReason reason = RefuseReason::Protocol;
    bool operator==(const Refuse& o) const { return reason == o.reason; }
};

/// The sender's own player's keys from frame `first` on, sent again in every message
/// until acknowledged, with what the sender has received and where it is.
struct InputMessage {
    std::uint32_t ack = 0;    ///< the last frame of the receiver's keys the sender has, all before it too
    std::uint32_t now = 0;    ///< the last frame the sender has run
    std::int8_t lag = 0;      ///< the sender's frame minus the newest frame it has heard the receiver run
    std::uint32_t first = 1;  ///< the frame of keys[0], from 1
    std::vector<std::uint8_t> keys;  ///< one player's keys per frame (playerBits), at most MAX_INPUTS_PER_MESSAGE

    bool operator==(const InputMessage& o) const {
        return ack == o.ack && now == o.now && lag == o.lag && first == o.first && keys == o.keys;
    }
};

/// The checksum of the match state after a final frame (a multiple of CHECKSUM_INTERVAL).
struct ChecksumMessage {
    std::uint32_t frame = 0;
    std::uint64_t value = 0;
    bool operator==(const ChecksumMessage& o) const { return frame == o.frame && value == o.value; }
};

/// Why the sender ends the match.
enum class ByeReason : std::uint8_t { Quit = 0, Apart = 1 };

/// The sender leaves: Quit after frame `frame` (its Escape, or the end of its script),
/// or Apart, the two checksums of frame `frame` differ.
struct Bye {
    ByeReason reason = ByeReason::Quit;
    std::uint32_t frame = 0;
    bool operator==(const Bye& o) const { return reason == o.reason && frame == o.frame; }
};

struct Ping {
    std::uint32_t id = 0;
    bool operator==(const Ping& o) const { return id == o.id; }
};
struct Pong {
    std::uint32_t id = 0;
    bool operator==(const Pong& o) const { return id == o.id; }
};

/// Most frames in one Settled message.
constexpr int MAX_SETTLED_PER_MESSAGE = 200;

/// From the host to a spectator, on the reliable channel: the inputs of frames both
/// players settled, from `first` on, in order and each once (the host's Backspace and
/// Escape included, as its recording has them), and the last frame the host has run.
/// Without frames, it says the host is there while the players wait.
struct Settled {
    std::uint32_t latest = 0;
    std::uint32_t first = 1;
    std::vector<std::uint16_t> held;  ///< FrameInput::held, at most MAX_SETTLED_PER_MESSAGE
    bool operator==(const Settled& o) const { return latest == o.latest && first == o.first && held == o.held; }
};

/// Any one message; the alternatives are in the order of MessageType.
using Message = std::variant<Hello, Refuse, InputMessage, ChecksumMessage, Bye, Ping, Pong, Settled>;

/// The message's type.
MessageType typeOf(const Message& message);

/// The bytes of message.
Bytes encode(const Message& message);

/// Decodes one received datagram. False when it is not exactly one well-formed message;
/// then why (if given) names what is wrong. A Hello of another protocol version decodes
/// with only its protocol field set, since the rest of its layout is not ours to read.
bool decode(const std::uint8_t* data, std::size_t size, Message& out, std::string* why = nullptr);
inline bool decode(const Bytes& bytes, Message& out, std::string* why = nullptr) {
    return decode(bytes.data(), bytes.size(), out, why);
}

}  // namespace net
