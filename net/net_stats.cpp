/*
 * Formats the final counts as text, one line for a player's match and one for a spectator's.
 */
#include "net/net_stats.h"

#include <cstdio>

#include <cmath>

namespace net {

std::string summaryLine(const NetStats& s) {
    return "net: frames " + std::to_string(s.frames) + ", rollbacks " + std::to_string(s.rollbacks) + ", deepest " +
           std::to_string(s.deepest) + ", stalled " + std::to_string(s.stalled) + ", round trip " +
           std::to_string(static_cast<long long>(std::llround(s.roundTripMs))) + " ms";
}

std::string spectatorLine(const SpectatorLag& lag) {
    char mean[32];
    // The cast keeps the fraction, so a total of 7 over 2 live frames prints 3.5; with no live
    // frames it prints 0.0.
    std::snprintf(mean, sizeof mean, "%.1f", lag.live ? static_cast<double>(lag.total) / lag.live : 0.0);
    return "net: frames " + std::to_string(lag.frames) + ", watched " + mean + " frames behind the players on average, " +
           std::to_string(lag.most) + " at most";
}

}  // namespace net
