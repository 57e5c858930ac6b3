#include "shell/session.h"

#include <allegro.h>

#include "present/audio_cues.h"
#include "shell/globals.h"
#include "world/random.h"
#include "world/world.h"

Session startSession() {
    Session session;
    session.gaugeColour1 = makecol(97, 207, 207);
    session.gaugeColour2 = makecol(97, 255, 190);
    session.starShades = makeStarShades();
    resetMatch(session);
    return session;
}

void resetMatch(Session& session) {
    theWorld.objects.clear();
    theWorld.setInput(FrameInput{});
    seedGameRand(GAME_SEED);  // nothing else draws before the set-up: every match opens alike
    nextControllerX = FIRST_CONTROLLER_X;
    debugOverlay = false;
    // Forgotten, not freed: the first match has none yet, and a match the menu started
    // releases its voices when it ends.
    engineVoice1 = engineVoice2 = -1;
    session.previousBackspace = false;
    session.rounds = RoundState{};
    session.match = setUpMatch();
}

void startNextRound(Session& session) {
    theWorld.objects.clear();
    nextControllerX = FIRST_CONTROLLER_X;
    session.match = setUpMatch();
}
