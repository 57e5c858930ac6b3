/*
 * Passes sound calls on to Allegro unchanged, or records them in a list instead. LibrarySound
 * holds no state and forwards its arguments in the order they came. SoundCallLog makes no sound:
 * it appends one SoundCall per call, in the order made, and its queries answer from fields set
 * beforehand. Recording never alters those fields, so starting or freeing a voice leaves position
 * and playingSample as they were.
 */
#include "present/sound_device.h"

#include <allegro.h>

int LibrarySound::voiceGetPosition(int voice) { return voice_get_position(voice); }
const SAMPLE* LibrarySound::voiceCheck(int voice) { return voice_check(voice); }
void LibrarySound::deallocateVoice(int voice) { deallocate_voice(voice); }
int LibrarySound::allocateVoice(const SAMPLE* sample) { return allocate_voice(sample); }
void LibrarySound::voiceSetFrequency(int voice, int frequency) { voice_set_frequency(voice, frequency); }
void LibrarySound::voiceSetPlaymode(int voice, int playmode) { voice_set_playmode(voice, playmode); }
void LibrarySound::voiceStart(int voice) { voice_start(voice); }
void LibrarySound::voiceSetPan(int voice, int pan) { voice_set_pan(voice, pan); }
void LibrarySound::voiceSetVolume(int voice, int volume) { voice_set_volume(voice, volume); }
void LibrarySound::playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) {
    play_sample(sample, volume, pan, frequency, loop);
}

// op decides which field receives number; the others keep their defaults, so operator== can
// compare whole calls. SET_PAN on voice 3 with 128 gives pan 128 and leaves volume, frequency and
// playmode 0.
SoundCall SoundCall::onVoice(Op op, int voice, int number) {
    SoundCall call{op, voice};
    switch (op) {
        case SET_FREQUENCY: call.frequency = number; break;
        case SET_PLAYMODE: call.playmode = number; break;
        case SET_PAN: call.pan = number; break;
        case SET_VOLUME: call.volume = number; break;
        // GET_POSITION, CHECK, DEALLOCATE and START take no number, so whatever was passed is
        // dropped.
        default: break;
    }
    return call;
}

SoundCall SoundCall::played(const SAMPLE* sample, int volume, int pan, int frequency, int loop) {
    // play_sample is given no voice, so voice stays -1.
    SoundCall call{PLAY_SAMPLE, -1, sample};
    call.volume = volume;
    call.pan = pan;
    call.frequency = frequency;
    call.loop = loop;
    return call;
}

int SoundCallLog::voiceGetPosition(int voice) {
    calls.push_back(SoundCall::onVoice(SoundCall::GET_POSITION, voice));
    return position;
}
const SAMPLE* SoundCallLog::voiceCheck(int voice) {
    calls.push_back(SoundCall::onVoice(SoundCall::CHECK, voice));
    return playingSample;
}
void SoundCallLog::deallocateVoice(int voice) { calls.push_back(SoundCall::onVoice(SoundCall::DEALLOCATE, voice)); }
int SoundCallLog::allocateVoice(const SAMPLE* sample) {
    // The voice is not known before the call, so -1 is recorded; the answer, nextVoice, is not
    // kept in the entry.
    calls.push_back(SoundCall{SoundCall::ALLOCATE, -1, sample});
    return nextVoice;
}
void SoundCallLog::voiceSetFrequency(int voice, int frequency) {
    calls.push_back(SoundCall::onVoice(SoundCall::SET_FREQUENCY, voice, frequency));
}
void SoundCallLog::voiceSetPlaymode(int voice, int playmode) {
    calls.push_back(SoundCall::onVoice(SoundCall::SET_PLAYMODE, voice, playmode));
}
void SoundCallLog::voiceStart(int voice) { calls.push_back(SoundCall::onVoice(SoundCall::START, voice)); }
void SoundCallLog::voiceSetPan(int voice, int pan) { calls.push_back(SoundCall::onVoice(SoundCall::SET_PAN, voice, pan)); }
void SoundCallLog::voiceSetVolume(int voice, int volume) {
    calls.push_back(SoundCall::onVoice(SoundCall::SET_VOLUME, voice, volume));
}
void SoundCallLog::playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) {
    calls.push_back(SoundCall::played(sample, volume, pan, frequency, loop));
}
