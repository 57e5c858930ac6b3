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

/// One call made on a SoundCallLog, with the numbers it was given by name; the numbers
/// a call does not take stay 0.
struct SoundCall {
    enum Op { GET_POSITION, CHECK, DEALLOCATE, ALLOCATE, SET_FREQUENCY, SET_PLAYMODE, START, SET_PAN,
              SET_VOLUME, PLAY_SAMPLE };
    Op op;
    int voice = -1;                 ///< the voice it was made on, where it takes one
    const SAMPLE* sample = nullptr; ///< the sample allocated or played
    int frequency = 0;              ///< SET_FREQUENCY: Hz; PLAY_SAMPLE: 1000 is the sample's own pitch
    int playmode = 0;               ///< SET_PLAYMODE
    int pan = 0;                    ///< SET_PAN, PLAY_SAMPLE: 0 left ... 255 right
    int volume = 0;                 ///< SET_VOLUME, PLAY_SAMPLE: 0 ... 255
    int loop = 0;                   ///< PLAY_SAMPLE: non-zero to repeat

    /// A call on voice that sets the one number it takes (a frequency, playmode, pan or
    /// volume, by op), or takes none.
    static SoundCall onVoice(Op op, int voice, int number = 0);
    /// A play_sample(sample, volume, pan, frequency, loop) call.
    static SoundCall played(const SAMPLE* sample, int volume, int pan, int frequency, int loop);

    bool operator==(const SoundCall& other) const {
        return op == other.op && voice == other.voice && sample == other.sample && frequency == other.frequency &&
               playmode == other.playmode && pan == other.pan && volume == other.volume && loop == other.loop;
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
