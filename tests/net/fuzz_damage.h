#pragma once
// What the datagram fuzzer sends: garbage, damaged copies of real messages, and
// messages that are well formed but do not fit the match. It never sends what could be
// taken for a true word of the other player (keys that might be real, a checksum of a
// frame not compared yet, a farewell): that would change the match, not attack it.

#include <random>
#include <vector>

#include "net/byte_io.h"
#include "net/net_session.h"

namespace fuzz {

using Random = std::mt19937;

/// Random bytes, 0 ... 1600 long (some longer than any ENet datagram), some starting
/// like an ENet header or like one of our messages.
net::Bytes garbage(Random& random);

/// bytes with a few bytes changed, or cut short, or lengthened, or its type replaced.
net::Bytes damaged(const net::Bytes& bytes, Random& random);

/// May go to a host in the handshake: the host drops a peer that sends it, or ignores it,
/// but is not refused a match by it.
bool harmlessInHandshake(const net::Bytes& bytes);

/// May go to a host in the match: it is refused or changes nothing of the match.
bool harmlessInMatch(const net::Bytes& bytes);

/// Well-formed messages the host must refuse in the match, made from where this side's
/// own session is: keys after a gap, keys contradicting keys the host has acknowledged,
/// acknowledgements and frames beyond any the host can have, checksums out of every
/// window, farewells that cannot be, a refusal after play began, a hello, a pong of no
/// one's. Only once the match is well under way (the host has sent 50 frames of keys).
std::vector<net::Bytes> misfits(const net::NetSession& ours, Random& random);

}  // namespace fuzz
