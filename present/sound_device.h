#pragma once
// The library's voice and sample calls that the audio cues make, behind one small
// interface, so that the game plays them and the tests and the replay tool record them.

#include <vector>

struct SAMPLE;

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual int voiceGetPosition(int voice) = 0;
    virtual const SAMPLE* voiceCheck(int voice) = 0;
    virtual void deallocateVoice(int voice) = 0;
    virtual int allocateVoice(const SAMPLE* sample) = 0;
    virtual void voiceSetFrequency(int voice, int frequency) = 0;
    virtual void voiceSetPlaymode(int voice, int playmode) = 0;
    virtual void voiceStart(int voice) = 0;
    virtual void voiceSetPan(int voice, int pan) = 0;
    virtual void voiceSetVolume(int voice, int volume) = 0;
    virtual void playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) = 0;
};

/// The real thing: every call goes to the library's sound driver.
class LibrarySound : public SoundDevice {
public:
    int voiceGetPosition(int voice) override;
    const SAMPLE* voiceCheck(int voice) override;
    void deallocateVoice(int voice) override;
    int allocateVoice(const SAMPLE* sample) override;
    void voiceSetFrequency(int voice, int frequency) override;
    void voiceSetPlaymode(int voice, int playmode) override;
    void voiceStart(int voice) override;
    void voiceSetPan(int voice, int pan) override;
    void voiceSetVolume(int voice, int volume) override;
    void playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) override;
};

/// One call made on a SoundCallLog.
struct SoundCall {
    enum Op { GET_POSITION, CHECK, DEALLOCATE, ALLOCATE, SET_FREQUENCY, SET_PLAYMODE, START, SET_PAN,
              SET_VOLUME, PLAY_SAMPLE };
    Op op;
    int voice = -1;                 ///< the voice it was made on, where it takes one
    const SAMPLE* sample = nullptr;
    int a = 0, b = 0, c = 0, d = 0; ///< the call's numbers in argument order

    bool operator==(const SoundCall& other) const {
        return op == other.op && voice == other.voice && sample == other.sample && a == other.a &&
               b == other.b && c == other.c && d == other.d;
    }
};

/// A device without speakers that keeps the list of calls made on it and answers with
/// the values it is set to: a machine without a sound card, by default.
class SoundCallLog : public SoundDevice {
public:
    std::vector<SoundCall> calls;
    int nextVoice = -1;                      ///< what allocateVoice() answers
    int position = -1;                       ///< what voiceGetPosition() answers
    const SAMPLE* playingSample = nullptr;   ///< what voiceCheck() answers

    int voiceGetPosition(int voice) override;
    const SAMPLE* voiceCheck(int voice) override;
    void deallocateVoice(int voice) override;
    int allocateVoice(const SAMPLE* sample) override;
    void voiceSetFrequency(int voice, int frequency) override;
    void voiceSetPlaymode(int voice, int playmode) override;
    void voiceStart(int voice) override;
    void voiceSetPan(int voice, int pan) override;
    void voiceSetVolume(int voice, int volume) override;
    void playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) override;
};
