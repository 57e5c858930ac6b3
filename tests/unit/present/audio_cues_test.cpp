/*
 * Checks which sound calls the engine voices and the one-shot cues make, by handing the code a log
 * that records the calls in place of a device that plays them. The fixture puts small samples of
 * its own into the global sample pointers and marks both engine voices as absent, then puts the
 * former pointers back. A test sets what the log will answer (next voice, position, playing
 * sample), runs updateEngineVoice or playCue, and compares the whole list of calls, order
 * included. The last tests reach the same code through drawObject, where the camera's view decides
 * whether an object is heard.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <vector>

#include "data/entries.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "headless_library.h"
#include "present/audio_cues.h"
#include "present/camera.h"
#include "present/renderer.h"
#include "present/sound_device.h"
#include "world/world.h"

#include "camera_support.h"
#include "test_support.h"

namespace {

using Calls = std::vector<SoundCall>;

constexpr int THRUST_FREQ = 11025;

// The number stays 0 for operations that carry none, such as START, CHECK and DEALLOCATE.
SoundCall call(SoundCall::Op op, int voice, int number = 0) { return SoundCall::onVoice(op, voice, number); }

class AudioCueTest : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        useHeadlessLibrary();
        // -1 means that the player has no voice. These are globals that outlive a test, so they
        // are reset both here and in TearDown.
        engineVoice1 = engineVoice2 = -1;
        // TearDown reads these back by index and casts each to its own type, so the order here and
        // the indices there must change together.
        saved = {thrustSample, shotSample, impactSample, shipSprite1, shipSprite2};
        shipSprite1 = shipSprite2 = nullptr;  // only the sound path runs when ships are drawn
        thrustSample = create_sample(8, 0, THRUST_FREQ, 100);
        shotSample = create_sample(8, 0, 22050, 10);
        impactSample = create_sample(8, 0, 22050, 10);
    }
    void TearDown() override {
        engineVoice1 = engineVoice2 = -1;
        // This must run before the saved pointers are put back, or it would destroy the samples of
        // whoever ran before and leak the fixture's own. A test that destroys a sample itself has
        // to null the pointer, as the cue test does with shotSample, or it would be freed twice
        // here.
        for (SAMPLE* sample : {thrustSample, shotSample, impactSample}) {
            if (sample) destroy_sample(sample);
        }
        thrustSample = static_cast<SAMPLE*>(saved[0]);
        shotSample = static_cast<SAMPLE*>(saved[1]);
        impactSample = static_cast<SAMPLE*>(saved[2]);
        shipSprite1 = static_cast<BITMAP*>(saved[3]);
        shipSprite2 = static_cast<BITMAP*>(saved[4]);
    }

    /// What a new engine voice gets, in order.
    static Calls newVoice(int voice, int frequency, int pan) {
        // PLAYMODE_PLAY runs the sample once without looping, which is why a thrusting ship can
        // find its voice ended and need a new one. thrustSample is read at the time of the call,
        // so this list is valid only after SetUp.
        return Calls{SoundCall{SoundCall::ALLOCATE, -1, thrustSample}, call(SoundCall::SET_FREQUENCY, voice, frequency),
                     call(SoundCall::SET_PLAYMODE, voice, PLAYMODE_PLAY), call(SoundCall::START, voice),
                     call(SoundCall::SET_PAN, voice, pan), call(SoundCall::SET_VOLUME, voice, 64)};
    }

    SoundCallLog sound;
    std::vector<void*> saved;  // what whoever ran before had loaded
};

TEST_F(AudioCueTest, ThrustingWithoutAVoiceStartsOneOctaveApartPerPlayer) {
    struct Case {
        int owner;
        int* voice;
        int* otherVoice;
        int frequency;
    };
    // Owner 4 shows that the second voice and the doubled frequency, 2 * 11025 = 22050, are not
    // tied to owner 2 alone.
    const Case cases[] = {{1, &engineVoice1, &engineVoice2, THRUST_FREQ},
                          {2, &engineVoice2, &engineVoice1, 2 * THRUST_FREQ},
                          {4, &engineVoice2, &engineVoice1, 2 * THRUST_FREQ}};
    for (const Case& c : cases) {
        engineVoice1 = engineVoice2 = -1;
        sound.calls.clear();
        sound.nextVoice = 6;
        Ship ship(world, c.owner, 100, 100, 0);
        ship.thrusting = true;
        updateEngineVoice(sound, ship, 39);
        EXPECT_EQ(sound.calls, newVoice(6, c.frequency, 39)) << "owner " << c.owner;
        EXPECT_EQ(*c.voice, 6) << "owner " << c.owner;
        EXPECT_EQ(*c.otherVoice, -1) << "owner " << c.owner;
    }
}

TEST_F(AudioCueTest, VoiceStillPlayingOnlyGetsItsPanAndVolumeRenewed) {
    // With a position of 0 or more and a sample still on the voice, both checks pass, so nothing
    // is allocated or started again.
    engineVoice1 = 4;
    sound.position = 1234;
    sound.playingSample = thrustSample;
    Ship ship(world, 1, 100, 100, 0);
    ship.thrusting = true;
    updateEngineVoice(sound, ship, 200);
    EXPECT_EQ(sound.calls, (Calls{call(SoundCall::GET_POSITION, 4), call(SoundCall::CHECK, 4),
                                  call(SoundCall::SET_PAN, 4, 200), call(SoundCall::SET_VOLUME, 4, 64)}));
    EXPECT_EQ(engineVoice1, 4);
}

TEST_F(AudioCueTest, EndedVoiceIsFreedAndTheSampleStartedOnANewOne) {
    Ship ship(world, 2, 100, 100, 0);
    ship.thrusting = true;

    // The sample has played out.
    engineVoice2 = 4;
    // A position of -1 settles it alone: the voice is freed without a CHECK, even though the log
    // would still report a sample.
    sound.position = -1;
    sound.playingSample = thrustSample;
    sound.nextVoice = 7;
    updateEngineVoice(sound, ship, 10);
    Calls expected{call(SoundCall::GET_POSITION, 4), call(SoundCall::DEALLOCATE, 4)};
    for (const SoundCall& c : newVoice(7, 2 * THRUST_FREQ, 10)) expected.push_back(c);
    EXPECT_EQ(sound.calls, expected);
    EXPECT_EQ(engineVoice2, 7);

    // The voice has a position but no sample any more.
    sound.calls.clear();
    engineVoice2 = 4;
    sound.position = 50;
    sound.playingSample = nullptr;
    updateEngineVoice(sound, ship, 10);
    // Here the position passes, so CHECK is asked too and finds no sample. The old voice is freed
    // before a new one is allocated.
    expected = {call(SoundCall::GET_POSITION, 4), call(SoundCall::CHECK, 4), call(SoundCall::DEALLOCATE, 4)};
    for (const SoundCall& c : newVoice(7, 2 * THRUST_FREQ, 10)) expected.push_back(c);
    EXPECT_EQ(sound.calls, expected);
}

TEST_F(AudioCueTest, ShipNotThrustingSilencesItsVoiceWithoutStoppingIt) {
    Ship ship(world, 1, 100, 100, 0);
    updateEngineVoice(sound, ship, 127);
    EXPECT_TRUE(sound.calls.empty());  // never had a voice

    // Voice 0 is a voice like any other.
    for (int voice : {2, 0}) {
        sound.calls.clear();
        engineVoice1 = voice;
        updateEngineVoice(sound, ship, 127);
        // The second call shows that volume 0 is sent again in each frame without thrust and that
        // the voice is neither freed nor forgotten.
        updateEngineVoice(sound, ship, 127);
        EXPECT_EQ(sound.calls, (Calls{call(SoundCall::SET_VOLUME, voice, 0), call(SoundCall::SET_VOLUME, voice, 0)}));
        EXPECT_EQ(engineVoice1, voice);
    }
}

// Voice 0 of player 1's engine, thrusting for three frames and then not: renewed while
// the ship thrusts, silenced in the first frame it does not.
TEST_F(AudioCueTest, EngineOnVoiceZeroFallsSilentWhenItsShipStopsThrusting) {
    Ship ship(world, 1, 100, 100, 0);
    ship.thrusting = true;
    sound.nextVoice = 0;
    sound.position = 5;
    sound.playingSample = thrustSample;
    // The first frame allocates voice 0; the next two find it at position 5 with its sample and
    // only renew pan and volume.
    for (int frame = 0; frame < 3; ++frame) updateEngineVoice(sound, ship, 40);
    ASSERT_EQ(engineVoice1, 0);
    ASSERT_EQ(sound.calls.back(), call(SoundCall::SET_VOLUME, 0, 64));
    sound.calls.clear();
    ship.thrusting = false;
    updateEngineVoice(sound, ship, 40);
    EXPECT_EQ(sound.calls, (Calls{call(SoundCall::SET_VOLUME, 0, 0)}));
    EXPECT_EQ(engineVoice1, 0) << "kept, to resume where it was";
}

TEST_F(AudioCueTest, NoVoiceToBeHadLeavesTheEngineSilentAndTriesAgainNextFrame) {
    Ship ship(world, 1, 100, 100, 0);
    ship.thrusting = true;
    // The log now hands out -1, as when no voice is free. No frequency, start or volume call may
    // follow on that number, and engineVoice1 must stay -1 so that the next frame allocates again.
    sound.nextVoice = -1;
    updateEngineVoice(sound, ship, 127);
    const Calls allocateOnly{SoundCall{SoundCall::ALLOCATE, -1, thrustSample}};
    EXPECT_EQ(sound.calls, allocateOnly);
    EXPECT_EQ(engineVoice1, -1);

    sound.calls.clear();
    updateEngineVoice(sound, ship, 127);
    EXPECT_EQ(sound.calls, allocateOnly);

    // Stopping thrust with no voice calls nothing either.
    sound.calls.clear();
    ship.thrusting = false;
    updateEngineVoice(sound, ship, 127);
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(AudioCueTest, CueSamplesArePlayedOnceAtVolume64AtTheirOwnPitch) {
    struct Case {
        int cue;
        SAMPLE** sample;  // nullptr: nothing is played
    };
    const Case cases[] = {{CUE_SHOT, &shotSample}, {CUE_IMPACT, &impactSample}, {0, nullptr}, {3, nullptr}};
    for (const Case& c : cases) {
        sound.calls.clear();
        const Sound event(world, c.cue, 320, 240);
        playCue(sound, event, 127);
        if (c.sample) {
            // 1000 is Allegro's relative frequency for a sample's own pitch, and the final 0 means
            // no looping.
            EXPECT_EQ(sound.calls, (Calls{SoundCall::played(*c.sample, 64, 127, 1000, 0)}))
                << "cue " << c.cue;
        } else {
            EXPECT_TRUE(sound.calls.empty()) << "cue " << c.cue;
        }
    }
    // A cue whose sample is missing plays nothing.
    destroy_sample(shotSample);
    shotSample = nullptr;
    sound.calls.clear();
    playCue(sound, Sound(world, CUE_SHOT, 320, 240), 127);
    EXPECT_TRUE(sound.calls.empty());
}

// Adds a picture to draw on, so that sounds are set off by drawing the world's objects instead of
// by direct calls.
class DrawnSoundTest : public AudioCueTest {
protected:
    void SetUp() override {
        // The base goes first, since it readies the library and nulls the ship sprites before
        // anything is drawn; TearDown undoes the two in reverse.
        AudioCueTest::SetUp();
        picture = create_bitmap(640, 480);
    }
    void TearDown() override {
        destroy_bitmap(picture);
        AudioCueTest::TearDown();
    }
    void drawAll(const Camera& camera) {
        // The target points at the fixture's log, so calls made while drawing land in the same
        // list the tests compare.
        const RenderTarget target{picture, &sound};
        for (const ObjectRef& o : world.objects) drawObject(camera, world, target, *o);
    }
    BITMAP* picture = nullptr;
};

TEST_F(DrawnSoundTest, ShotAtThePictureCentreIsPlayedPannedToTheMiddle) {
    world.addObject(new Sound(world, CUE_SHOT, 320, 240));
    drawAll(viewOn(320, 240, 640, 480));
    EXPECT_EQ(sound.calls, (Calls{SoundCall::played(shotSample, 64, 127, 1000, 0)}));
}

TEST_F(DrawnSoundTest, NothingOutOfViewMakesASound) {
    world.addObject(new Ship(world, 1, 500, 400, 0));
    static_cast<Ship&>(*world.lastObject()).thrusting = true;
    world.addObject(new Ship(world, 2, 600, 300, 0));
    engineVoice2 = 3;  // not thrusting: would be silenced if drawn
    world.addObject(new Sound(world, CUE_IMPACT, 400, 400));
    sound.nextVoice = 1;
    // This view covers x from 0 to 320 and y from 0 to 240, and all three objects lie beyond it.
    // Without the view test, ship 1 would allocate a voice, ship 2 would silence voice 3 and the
    // impact would be played.
    drawAll(viewOn(160, 120, 320, 240));
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_EQ(engineVoice1, -1);

    // The same objects in the whole world's view.
    drawAll(viewOn(320, 240, 640, 480));
    EXPECT_FALSE(sound.calls.empty());
    EXPECT_EQ(engineVoice1, 1);
}

}  // namespace
