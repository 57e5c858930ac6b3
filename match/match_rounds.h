#pragma once
// A frame of a match of rounds: the match's own step, then the round's rules on what the
// step left, and the next round's opening once the pause after a decision is over.

#include "match/match.h"
#include "world/frame_input.h"

/// The rules of a match of rounds after a frame's step (nothing without rounds): the
/// round decided when at most one ship is left, and, once its pause is over, the next
/// round set up from the opening position, so the frame after it plays as the match's
/// first frame does.
void playRounds(Match& match);

/// One whole frame of the match: its step, then its rounds.
void playMatchFrame(Match& match, const FrameInput& input);
