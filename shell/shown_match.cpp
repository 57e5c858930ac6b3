#include "shell/session.h"

#include <allegro.h>

#include "match/match_setup.h"
#include "present/audio_cues.h"

Session startSession() {
    Session session;
    session.gaugeColour1 = makecol(97, 207, 207);
    session.gaugeColour2 = makecol(97, 255, 190);
    session.starShades = makeStarShades();
    resetMatch(session);
    return session;
}

void resetMatch(Session& session) {
    session.match = Match();
    // Forgotten, not freed: the game makes a match once per run, with no voice yet.
    engineVoice1 = engineVoice2 = -1;
    setUpMatch(session.match);
}
