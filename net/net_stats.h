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

}  // namespace net
