#pragma once
// The numbers both machines of a network match must share. Changing any of them
// changes what a peer may send, so it goes with a new protocol version.

#include <cstdint>

namespace net {

/// Version of the messages below (the Hello with its rounds) and of the match's
/// arithmetic (sin, cos and atan2 rounded to nearest): the handshake refuses a peer with
/// another one, whose matches would come out otherwise.
constexpr std::uint16_t PROTOCOL_VERSION = 3;

/// The game's port when none is given.
constexpr int DEFAULT_PORT = 28757;

/// A machine runs at most this many frames beyond the last frame it has confirmed
/// from the other side, and so may have to run this many again.
constexpr int MAX_AHEAD = 8;

/// Largest input delay, in frames.
constexpr int MAX_INPUT_DELAY = 8;

/// Input delay when none is given, in frames.
constexpr int DEFAULT_INPUT_DELAY = 1;

/// Every frame whose number is a multiple of this has its checksum exchanged once final.
constexpr int CHECKSUM_INTERVAL = 10;

/// Most frames of keys in one input message.
constexpr int MAX_INPUTS_PER_MESSAGE = 64;

/// Most rounds a match can be played to (the handshake's rounds, 0 for none, up to this).
constexpr int MAX_MATCH_ROUNDS = 99;

/// Longest program version carried by the handshake, in characters.
constexpr int MAX_VERSION_LENGTH = 32;

/// Largest datagram either side accepts, in bytes; every message is far smaller.
constexpr int MAX_DATAGRAM = 512;

/// The other side is given up after this long without a datagram from it, or in the
/// match without keys of a new frame from it, in microseconds.
constexpr std::int64_t LOST_AFTER_US = 5000000;

/// The joiner gives up connecting, and either side the handshake, after this long, in
/// microseconds: enough for ENet to send a lost request or greeting again several times
/// (its resends come at most a second apart, see transport.h).
constexpr std::int64_t HANDSHAKE_ALLOWED_US = 10000000;

/// A pause between two updates longer than this, in microseconds, means the process was
/// stopped: what it finds waiting then was heard at some moment of the pause, not now.
constexpr std::int64_t STOPPED_AFTER_US = 1000000;

/// A round trip is measured this often, in microseconds.
constexpr std::int64_t PING_INTERVAL_US = 250000;

}  // namespace net
