#include "shell/match_rollback.h"

#include "shell/frame.h"
#include "world/world.h"

void runFrameUnseen(Session& session, const FrameInput& input) {
    toggleOverlay(session, input);
    stepMatch(input);
    moveCamera(session);
    // Drawing wraps every object's position on its way (the renderer's first act for
    // each one, seen or not): the only change a frame's picture makes to the match.
    for (const ObjectRef& object : theWorld.objects) World::wrapPosition(*object);
}
