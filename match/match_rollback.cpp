/*
 * Answers the rollback engine from frames already run.
 */
#include "match/match_rollback.h"

#include "match/match_rounds.h"

bool MatchRollback::matchEndsAfter(std::int64_t frame) {
    // match_.rounds may be ahead of this frame, so the copy noteRun() kept is read.
    settled_ = ran_[static_cast<std::size_t>(frame % RAN_KEPT)];
    return matchOver(settled_);
}

void runFrameUnseen(Match& match, const FrameInput& input) { playMatchFrame(match, input); }
