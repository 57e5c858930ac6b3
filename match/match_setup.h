#pragma once
// The opening position of a match: starfield, two ships each followed by its
// controller, the big rock, and the camera that frames both ships.

#include "match/match.h"

/// Fills match's (empty) world in the order the rest of the game relies on and points
/// the ship handles and the camera at the ships.
void setUpMatch(Match& match);

/// The next round of a match of rounds: its world emptied and set up as the match's
/// opening, the controllers' row started again, while the generator runs on; the
/// overlay, the Backspace sample and the rounds stay as they are.
void setUpNextRound(Match& match);
