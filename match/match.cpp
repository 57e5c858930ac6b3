#include "match/match.h"

Match::Match() { world.random.seed(GAME_SEED); }

void Match::step(const FrameInput& input) {
    toggleOverlay(*this, input);  // a Backspace release flips the overlay
    stepMatch(*this, input);      // updates, contacts, removals
    moveCamera(*this);            // the view follows the ships
    wrapPositions(world);         // every body back inside before it is drawn
}

void toggleOverlay(Match& match, const FrameInput& input) {
    const bool held = input.has(GameKey::BACKSPACE);
    if (!held && match.previousBackspace) match.debugOverlay = !match.debugOverlay;
    match.previousBackspace = held;
}

void stepMatch(Match& match, const FrameInput& input) { match.world.stepWorld(input); }

void moveCamera(Match& match) { match.camera.followShips(); }

void wrapPositions(World& world) {
    for (const ObjectRef& object : world.objects) World::wrapPosition(*object);
}
