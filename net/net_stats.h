#pragma once
// What a network match counts, for the one-line summary at its end.

#include <cstdint>
#include <string>

namespace net {

struct NetStats {
    std::int64_t frames = 0;     ///< final frames: decided by both machines
    std::int64_t rollbacks = 0;  ///< corrections that ran frames again
    int deepest = 0;             ///< most frames run again by one correction
    std::int64_t stalled = 0;    ///< frame periods spent waiting for the other side
    double roundTripMs = 0;      ///< mean measured round trip, in milliseconds
    std::int64_t roundTrips = 0; ///< round trips measured
    std::int64_t refused = 0;    ///< datagrams from the other side dropped as malformed or out of place
};

/// "net: frames F, rollbacks R, deepest D, stalled S, round trip T ms", T rounded to a millisecond.
std::string summaryLine(const NetStats& stats);

/// How far behind the players a spectator ran: for each frame it ran once it had caught
/// up, how many frames the players had run beyond it, as last heard.
struct SpectatorLag {
    std::int64_t frames = 0;  ///< frames run
    std::int64_t live = 0;    ///< of them, run after catching up
    std::int64_t total = 0;   ///< frames behind, summed over those
    std::int64_t most = 0;    ///< the most behind
    /// frame ran, the host having run latest, with queued frames received after it.
    void ran(std::int64_t frame, std::int64_t latest, std::int64_t queued) {
        ++frames;
        if (!caughtUp_ && queued > 0) return;  // still catching up from frame 1
        caughtUp_ = true;
        ++live;
        total += latest - frame;
        most = latest - frame > most ? latest - frame : most;
    }

private:
    bool caughtUp_ = false;
};

/// "net: frames F, watched A frames behind the players on average, M at most", A to a tenth.
std::string spectatorLine(const SpectatorLag& lag);

}  // namespace net
