#include "entities/sound_event.h"

Sound::Sound(int cue_, double x_, double y_) : CObject(nullptr, KIND_SOUND), cue(cue_), played(false) {
    x = x_;
    y = y_;
}

bool Sound::update() {
    if (played) return true;
    played = true;
    return false;
}
