/*
 * Turns a game's terms into its greeting, finds the first point on which two greetings clash, and
 * words that point for the player. The reason is the link between the steps: firstDifference picks
 * one, and refusalText adds both sides' values where it has the other greeting. No state is kept
 * between calls.
 */
#include "net/handshake.h"

#include "net/net_limits.h"

namespace net {

Hello helloOf(const MatchTerms& terms) {
    Hello h;
    h.protocol = PROTOCOL_VERSION;
    h.player = static_cast<std::uint8_t>(terms.player);
    h.frameRate = terms.frameRate;
    h.seed = terms.seed;
    h.dataHash = terms.dataHash;
    // One byte holds every count up to MAX_MATCH_ROUNDS; a larger one would be cut, 256 turning
    // into 0, which means no rounds.
    h.rounds = static_cast<std::uint8_t>(terms.rounds);
    h.version = terms.version;
    return h;
}

std::optional<RefuseReason> firstDifference(const Hello& ours, const Hello& theirs) {
    // The order is the same on both sides, so both name the same difference.
    if (theirs.protocol != ours.protocol) return RefuseReason::Protocol;
    // The only field that must differ: one side has to be player 1 and the other player 2.
    if (theirs.player == ours.player) return RefuseReason::Player;
    if (theirs.version != ours.version) return RefuseReason::Version;
    // Only the first clash is reported, so if data and seed both differ, the player hears of the
    // data alone.
    if (theirs.dataHash != ours.dataHash) return RefuseReason::Data;
    if (theirs.seed != ours.seed) return RefuseReason::Seed;
    if (theirs.frameRate != ours.frameRate) return RefuseReason::FrameRate;
    if (theirs.rounds != ours.rounds) return RefuseReason::Rounds;
    return std::nullopt;
}

std::string refusalText(RefuseReason reason, const Hello& ours, const Hello* theirs) {
    const auto n = [](unsigned v) { return std::to_string(v); };
    switch (reason) {
        case RefuseReason::Protocol:
            if (theirs)
                return "the other game speaks network protocol " + n(theirs->protocol) + ", this one " +
                       n(ours.protocol);
            return "the other game speaks another network protocol";
        case RefuseReason::Player:
            // Needs no greeting from the other side, since this reason means both numbers are the
            // same.
            return "both games want to play player " + n(ours.player);
        case RefuseReason::Version:
            if (theirs) return "the other game is version " + theirs->version + ", this one " + ours.version;
            return "the other game is another version";
        case RefuseReason::Data:
            return "the two data files differ";
        case RefuseReason::Seed:
            if (theirs) return "the two games use different seeds (" + n(ours.seed) + " here, " + n(theirs->seed) + " there)";
            return "the two games use different seeds";
        case RefuseReason::FrameRate:
            if (theirs)
                return "the two games run at different frame rates (" + n(ours.frameRate) + " here, " +
                       n(theirs->frameRate) + " there)";
            return "the two games run at different frame rates";
        case RefuseReason::Rounds: {
            // Words 0 as no rounds: 3 here against 0 there reads "(--rounds 3 here, no rounds
            // there)".
            const auto rounds = [&n](unsigned v) { return v == 0 ? std::string("no rounds") : "--rounds " + n(v); };
            if (theirs)
                return "the two games play different rounds (" + rounds(ours.rounds) + " here, " +
                       rounds(theirs->rounds) + " there)";
            return "the two games play different rounds";
        }
    }
    // Reached only by a reason value outside the cases above, as the switch has no default.
    return "the other game refused the match";
}

}  // namespace net
