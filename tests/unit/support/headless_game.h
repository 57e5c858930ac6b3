#pragma once
// The game's frame on the headless library, with stand-in pictures (of the mask colour
// only) and sounds in place of the data file's, and a fresh match with its colours.

#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <vector>

#include "data/entries.h"
#include "headless_library.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/shown_match.h"

/// The back buffer and stand-ins for the data file's entries, made once per test
/// program and kept: a test that needs other pictures sets its own and puts these back.
inline void useStandInData() {
    static const bool made = [] {
        useHeadlessLibrary();
        auto blank = [](int w, int h) {
            BITMAP* b = create_bitmap(w, h);
            clear_to_color(b, bitmap_mask_color(b));
            return b;
        };
        backBuffer = create_bitmap(640, 480);
        hudStrip1 = hudStrip2 = blank(14, 1);
        explosionSprite = blank(24, 24);
        rockSprite = blank(14, 14);
        shipSprite1 = shipSprite2 = blank(32, 24);
        impactSample = thrustSample = shotSample = create_sample(8, 0, 11025, 10);
        return true;
    }();
    (void)made;
}

class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        useStandInData();
        shown = std::make_unique<ShownMatch>(startShownMatch());
    }
    void TearDown() override {
        shown.reset();
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    }

    /// One frame of the game with these keys; sprites and sounds are recorded.
    void frame(const FrameInput& input) {
        sound.calls.clear();
        sprites.clear();
        runFrame(*shown, input, FrameOutput{nullptr, false, &sound, &sprites});
    }

    Match& match() { return shown->match; }
    World& world() { return shown->match.world; }

    std::unique_ptr<ShownMatch> shown;
    SoundCallLog sound;
    std::vector<SpriteDrawn> sprites;
};
