/*
 * Turns the renderer's per-object calls into calls on a SoundDevice. Two globals keep each
 * engine's voice number between frames, with a negative number meaning none is held, while shots
 * and impacts keep no state.
 */
#include "present/audio_cues.h"

#include <allegro.h>

#include "data/entries.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "present/sound_device.h"

int engineVoice1 = -1;
int engineVoice2 = -1;

void updateEngineVoice(SoundDevice& sound, const Ship& ship, int pan) {
    const bool playerOne = ship.owner == 1;
    int& voice = playerOne ? engineVoice1 : engineVoice2;
    if (!ship.thrusting) {
        // Silenced, not stopped: a short pause resumes the sample where it was.
        if (voice >= 0) sound.voiceSetVolume(voice, 0);
        return;
    }
    if (voice >= 0) {
        // The sample is started without looping, so a thrust that outlasts it finds the voice
        // finished; it is freed here and replaced below in the same call.
        const bool playing = sound.voiceGetPosition(voice) != -1 && sound.voiceCheck(voice) != nullptr;
        if (!playing) {
            sound.deallocateVoice(voice);
            voice = -1;
        }
    }
    if (voice < 0) {
        voice = sound.allocateVoice(thrustSample);
        if (voice < 0) return;  // no voice to be had; the next thrusting frame tries again
        // Player 2's engine an octave higher.
        const int frequency = thrustSample->freq;
        sound.voiceSetFrequency(voice, playerOne ? frequency : frequency * 2);
        sound.voiceSetPlaymode(voice, PLAYMODE_PLAY);
        sound.voiceStart(voice);
    }
    // New and kept voices both pass here, so an engine silenced earlier becomes audible again
    // without being restarted.
    sound.voiceSetPan(voice, pan);
    sound.voiceSetVolume(voice, CUE_VOLUME);
}

void playCue(SoundDevice& sound, const Sound& event, int pan) {
    // A cue that is neither shot nor impact leaves this null and plays nothing.
    const SAMPLE* sample = nullptr;
    if (event.cue == CUE_SHOT) sample = shotSample;
    if (event.cue == CUE_IMPACT) sample = impactSample;
    if (sample) sound.playSample(sample, CUE_VOLUME, pan, 1000, 0);
}

void releaseEngineVoices(SoundDevice& sound) {
    for (int* voice : {&engineVoice1, &engineVoice2}) {
        if (*voice >= 0) sound.deallocateVoice(*voice);
        *voice = -1;
    }
}

void muteEngineVoices(SoundDevice& sound) {
    for (int voice : {engineVoice1, engineVoice2}) {
        if (voice >= 0) sound.voiceSetVolume(voice, 0);
    }
}
