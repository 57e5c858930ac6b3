/*
 * Gives a test a started session and a way to run single frames while recording what they draw and
 * play. The pictures and sounds are globals of the whole program, so setting up saves the old
 * pointers and tearing down puts them back, along with released keys and the overlay switched off.
 */
#pragma once
// The game's frame on the headless library, with stand-in pictures (of the mask colour
// only) and sounds in place of the data file's, and a fresh session.

#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <vector>

#include "data/entries.h"
#include "headless_library.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "world/world.h"

class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessLibrary();
        // The order here fixes the indexes used in TearDown, so a new picture has to be added in
        // both places.
        saved_ = {backBuffer, hudStrip1, hudStrip2, explosionSprite, rockSprite, shipSprite1, shipSprite2};
        savedSamples_ = {impactSample, thrustSample, shotSample};
        backBuffer = create_bitmap(640, 480);
        hudStrip1 = hudStrip2 = blank(14, 1);
        explosionSprite = blank(24, 24);
        rockSprite = blank(14, 14);
        shipSprite1 = shipSprite2 = blank(32, 24);
        impactSample = thrustSample = shotSample = create_sample(8, 0, 11025, 10);
        session = std::make_unique<Session>(startSession());
    }
    void TearDown() override {
        session.reset();
        theWorld.objects.clear();
        // Names the five distinct bitmaps: hudStrip2 and shipSprite2 share theirs with their
        // partners, and listing them would free a bitmap twice. The three sounds are likewise one
        // sample.
        for (BITMAP* b : {backBuffer, hudStrip1, explosionSprite, rockSprite, shipSprite1}) destroy_bitmap(b);
        destroy_sample(shotSample);
        backBuffer = saved_[0];
        hudStrip1 = saved_[1];
        hudStrip2 = saved_[2];
        explosionSprite = saved_[3];
        rockSprite = saved_[4];
        shipSprite1 = saved_[5];
        shipSprite2 = saved_[6];
        impactSample = savedSamples_[0];
        thrustSample = savedSamples_[1];
        shotSample = savedSamples_[2];
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
        debugOverlay = false;
    }

    /// One frame of the game with these keys; sprites and sounds are recorded.
    void frame(const FrameInput& input) {
        // The logs hold the latest frame only, so read them before the next call.
        sound.calls.clear();
        sprites.clear();
        runFrame(*session, input, FrameOutput{nullptr, false, &sound, &sprites});
    }

    std::unique_ptr<Session> session;
    SoundCallLog sound;
    std::vector<SpriteDrawn> sprites;

private:
    static BITMAP* blank(int w, int h) {
        BITMAP* b = create_bitmap(w, h);
        clear_to_color(b, bitmap_mask_color(b));
        return b;
    }
    std::vector<BITMAP*> saved_;
    std::vector<SAMPLE*> savedSamples_;
};
