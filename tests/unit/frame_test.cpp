/*
 * Runs whole game frames through runFrame() without a window and checks that a frame obeys the
 * FrameInput it is handed, not Allegro's global key array. The fixture swaps the global pictures
 * and samples for small blank ones, starts a session on them, and puts the old pointers back
 * afterwards. The test sets the key array and the input against each other in turn, then reads the
 * ships, the shots in theWorld and the debug overlay.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>

#include "data/entries.h"
#include "entities/ship.h"
#include "headless_library.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "world/world.h"

#include "test_support.h"

namespace {

BITMAP* blank(int w, int h) {
    BITMAP* b = create_bitmap(w, h);
    // Allegro's masked drawing skips pixels of the mask colour, so such a picture draws nothing as
    // a sprite.
    clear_to_color(b, bitmap_mask_color(b));
    return b;
}

// The game's frame on a headless library with stand-in pictures and sounds.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessLibrary();
        saved = {backBuffer, hudStrip1, hudStrip2, explosionSprite, rockSprite, shipSprite1, shipSprite2};
        savedSamples = {impactSample, thrustSample, shotSample};
        backBuffer = create_bitmap(640, 480);
        // Both strips share one bitmap, as do both ship sprites, and the three samples are one
        // sample. TearDown() must therefore destroy each shared one once.
        hudStrip1 = hudStrip2 = blank(14, 1);
        explosionSprite = blank(24, 24);
        rockSprite = blank(14, 14);
        shipSprite1 = shipSprite2 = blank(32, 24);
        impactSample = thrustSample = shotSample = create_sample(8, 0, 11025, 10);
        session = std::make_unique<Session>(startSession());
    }
    void TearDown() override {
        // The session and the world's objects go first, while the pictures and the sample still
        // exist.
        session.reset();
        theWorld.objects.clear();
        for (BITMAP* b : {backBuffer, hudStrip1, explosionSprite, rockSprite, shipSprite1}) destroy_bitmap(b);
        destroy_sample(shotSample);
        backBuffer = saved[0];
        hudStrip1 = saved[1];
        hudStrip2 = saved[2];
        explosionSprite = saved[3];
        rockSprite = saved[4];
        shipSprite1 = saved[5];
        shipSprite2 = saved[6];
        impactSample = savedSamples[0];
        thrustSample = savedSamples[1];
        shotSample = savedSamples[2];
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
        debugOverlay = false;
    }

    void frame(const FrameInput& input) { runFrame(*session, input, FrameOutput{nullptr, false, &sound, nullptr}); }

    // Shots have the same kind as rocks, so the owner tells them apart: the opening rock belongs
    // to 0, a shot to player 1 or 2.
    int shotsOf(int owner) const {
        int n = 0;
        for (const ObjectRef& o : theWorld.objects) n += o->kind == KIND_ROCK && o->owner == owner;
        return n;
    }

    std::unique_ptr<Session> session;
    SoundCallLog sound;
    std::vector<BITMAP*> saved;
    std::vector<SAMPLE*> savedSamples;
};

TEST_F(FrameTest, AFrameDoesWhatItsInputSaysAndNothingTheLibrarysKeysSay) {
    const std::shared_ptr<Ship> ship1 = session->match.ship1.lock();
    const std::shared_ptr<Ship> ship2 = session->match.ship2.lock();

    // Every key of the library's array held, the frames' input empty: nobody moves.
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 1;
    for (int f = 0; f < 3; ++f) frame(FrameInput{});
    EXPECT_FALSE(ship1->thrusting);
    EXPECT_FALSE(ship2->thrusting);
    EXPECT_EQ(ship1->spin, 0);
    EXPECT_EQ(ship2->spin, 0);
    EXPECT_EQ(shotsOf(1) + shotsOf(2), 0);
    EXPECT_FALSE(debugOverlay);

    // No key of the library's array held, the input holding player 1's thrust and fire
    // and player 2's left turn: exactly that happens.
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    frame(held({GameKey::W, GameKey::H, GameKey::LEFT}));
    EXPECT_TRUE(ship1->thrusting);
    EXPECT_GT(ship1->vx, 0);
    EXPECT_EQ(ship1->spin, 0);
    EXPECT_EQ(shotsOf(1), 1);
    EXPECT_FALSE(ship2->thrusting);
    EXPECT_GT(ship2->spin, 0) << "turn(+1)";
    EXPECT_EQ(shotsOf(2), 0);

    // Backspace pressed in one frame's input and released in the next flips the overlay.
    frame(held({GameKey::BACKSPACE}));
    // Holding the key changes nothing yet; the flip comes with the release.
    EXPECT_FALSE(debugOverlay);
    frame(FrameInput{});
    EXPECT_TRUE(debugOverlay);
}

}  // namespace
