#pragma once
// The handshake's judgement: whether two games can play one match, and if not, what to
// tell each player. Both sides send their Hello on connecting and judge the other's the
// same way, so both find the same first difference and say it from their own side.

#include <cstdint>
#include <optional>
#include <string>

#include "net/protocol.h"

namespace net {

/// Everything of this game that the other must share.
struct MatchTerms {
    int player = 1;                 ///< 1 for the host, 2 for the joiner
    std::string version;            ///< the program's version
    std::uint64_t dataHash = 0;     ///< hash of the data file (dataFileHash)
    std::uint32_t seed = 0;         ///< the game's random seed
    std::uint16_t frameRate = 70;   ///< frames per second
    int rounds = 0;                 ///< rounds a player needs to win, 0 ... MAX_MATCH_ROUNDS; 0: no rounds
};

/// This side's Hello.
Hello helloOf(const MatchTerms& terms);

/// The first thing that keeps ours and theirs from playing one match; none when they can.
std::optional<RefuseReason> firstDifference(const Hello& ours, const Hello& theirs);

/// The player's message for reason, seen from ours ("the other game is version 1.1,
/// this one 1.0"). Without theirs (the other side refused for a reason this side did
/// not see), a message that names only the reason.
std::string refusalText(RefuseReason reason, const Hello& ours, const Hello* theirs);

}  // namespace net
