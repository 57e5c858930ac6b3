#include "match/match_rollback.h"

void runFrameUnseen(Match& match, const FrameInput& input) { match.step(input); }
