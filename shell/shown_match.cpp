#include "shell/shown_match.h"

#include <allegro.h>

#include "match/match_setup.h"
#include "present/audio_cues.h"

ShownMatch startShownMatch() {
    ShownMatch shown;
    shown.gaugeColour1 = makecol(97, 207, 207);
    shown.gaugeColour2 = makecol(97, 255, 190);
    shown.starShades = makeStarShades();
    resetMatch(shown);
    return shown;
}

void resetMatch(ShownMatch& shown) {
    shown.match = Match();
    // Forgotten, not freed: the first match has none yet, and a match the menu started
    // releases its voices when it ends.
    engineVoice1 = engineVoice2 = -1;
    setUpMatch(shown.match);
}
