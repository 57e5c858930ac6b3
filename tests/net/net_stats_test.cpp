// The one line a network match ends with.

#include <gtest/gtest.h>

#include "net/net_stats.h"

namespace {

TEST(NetStats, SummaryLineRoundsTheRoundTrip) {
    net::NetStats s;
    s.frames = 700;
    s.rollbacks = 31;
    s.deepest = 7;
    s.stalled = 2;
    s.roundTripMs = 201.6;
    EXPECT_EQ(net::summaryLine(s), "net: frames 700, rollbacks 31, deepest 7, stalled 2, round trip 202 ms");
}

}  // namespace
