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

int SoundCallLog::voiceGetPosition(int voice) {
    calls.push_back({SoundCall::GET_POSITION, voice});
    return position;
}
const SAMPLE* SoundCallLog::voiceCheck(int voice) {
    calls.push_back({SoundCall::CHECK, voice});
    return playingSample;
}
void SoundCallLog::deallocateVoice(int voice) { calls.push_back({SoundCall::DEALLOCATE, voice}); }
int SoundCallLog::allocateVoice(const SAMPLE* sample) {
    calls.push_back({SoundCall::ALLOCATE, -1, sample});
    return nextVoice;
}
void SoundCallLog::voiceSetFrequency(int voice, int frequency) {
    calls.push_back({SoundCall::SET_FREQUENCY, voice, nullptr, frequency});
}
void SoundCallLog::voiceSetPlaymode(int voice, int playmode) {
    calls.push_back({SoundCall::SET_PLAYMODE, voice, nullptr, playmode});
}
void SoundCallLog::voiceStart(int voice) { calls.push_back({SoundCall::START, voice}); }
void SoundCallLog::voiceSetPan(int voice, int pan) { calls.push_back({SoundCall::SET_PAN, voice, nullptr, pan}); }
void SoundCallLog::voiceSetVolume(int voice, int volume) {
    calls.push_back({SoundCall::SET_VOLUME, voice, nullptr, volume});
}
void SoundCallLog::playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) {
    calls.push_back({SoundCall::PLAY_SAMPLE, -1, sample, volume, pan, frequency, loop});
}
