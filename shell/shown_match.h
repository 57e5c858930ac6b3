#pragma once
// A match as the frame loop keeps it from one frame to the next, and how a match starts.

#include "match/match.h"
#include "present/stars.h"

/// Everything the frame loop keeps from one frame to the next: the match, and the
/// colours it is drawn in.
struct Session {
    Match match;
    int gaugeColour1 = 0;        ///< player 1's energy gauge
    int gaugeColour2 = 0;        ///< player 2's energy gauge
    StarShades starShades = {};  ///< the stars' greys
};

/// The colours (once the colour depth and palette are in force), then a fresh match.
Session startSession();

/// A fresh match in the opening position in place of session's, and no engine voice.
void resetMatch(Session& session);
