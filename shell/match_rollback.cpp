#include "shell/match_rollback.h"

#include "shell/frame.h"
#include "world/world.h"

bool MatchRollback::matchEndsAfter(std::int64_t frame) {
    settled_ = ran_[static_cast<std::size_t>(frame % RAN_KEPT)];
    return matchOver(settled_);
}

void runFrameUnseen(Session& session, const FrameInput& input) {
    toggleOverlay(session, input);
    stepMatch(input);
    playRounds(session);
    moveCamera(session);
    // Drawing wraps every object's position on its way (the renderer's first act for
    // each one, seen or not): the only change a frame's picture makes to the match.
    for (const ObjectRef& object : theWorld.objects) World::wrapPosition(*object);
}
