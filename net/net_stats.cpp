/*
 * Joins the counters into one line of text; llround takes halves away from zero, so a 12.5 ms
 * round trip prints as 13.
 */
#include "net/net_stats.h"

#include <cmath>

namespace net {

std::string summaryLine(const NetStats& s) {
    return "net: frames " + std::to_string(s.frames) + ", rollbacks " + std::to_string(s.rollbacks) + ", deepest " +
           std::to_string(s.deepest) + ", stalled " + std::to_string(s.stalled) + ", round trip " +
           std::to_string(static_cast<long long>(std::llround(s.roundTripMs))) + " ms";
}

}  // namespace net
