#pragma once
// The opening position of a match: starfield, two ships each followed by its
// controller, the big rock, and the camera that frames both ships.

#include "match/match.h"

/// Fills match's (empty) world in the order the rest of the game relies on and points
/// the ship handles and the camera at the ships.
void setUpMatch(Match& match);
