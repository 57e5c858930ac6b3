#pragma once
// A match with the colours it is shown in, as the frame loop keeps it from one frame to
// the next, and how a match starts.

#include "match/match.h"
#include "present/stars.h"

/// Everything the frame loop keeps from one frame to the next: the match, and the
/// colours it is drawn in.
struct ShownMatch {
    Match match;
    int gaugeColour1 = 0;        ///< player 1's energy gauge
    int gaugeColour2 = 0;        ///< player 2's energy gauge
    StarShades starShades = {};  ///< the stars' greys
};

/// The colours (once the colour depth and palette are in force), then a fresh match.
ShownMatch startShownMatch();

/// A fresh match in the opening position in place of shown's, and no engine voice.
void resetMatch(ShownMatch& shown);
