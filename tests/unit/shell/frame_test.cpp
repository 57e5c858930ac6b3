#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>

#include "entities/ship.h"
#include "headless_game.h"
#include "match/match_state.h"
#include "present/audio_cues.h"
#include "world/random.h"
#include "world/world.h"

#include "test_support.h"

namespace {

class FrameTest : public HeadlessGame {
protected:
    int shotsOf(int owner) {
        int n = 0;
        for (const ObjectRef& o : world().objects) n += o->kind == KIND_ROCK && o->owner == owner;
        return n;
    }
};

TEST_F(FrameTest, AFrameDoesWhatItsInputSaysAndNothingTheLibrarysKeysSay) {
    const std::shared_ptr<Ship> ship1 = match().ship1.lock();
    const std::shared_ptr<Ship> ship2 = match().ship2.lock();

    // Every key of the library's array held, the frames' input empty: nobody moves.
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 1;
    for (int f = 0; f < 3; ++f) frame(FrameInput{});
    EXPECT_FALSE(ship1->thrusting);
    EXPECT_FALSE(ship2->thrusting);
    EXPECT_EQ(ship1->spin, 0);
    EXPECT_EQ(ship2->spin, 0);
    EXPECT_EQ(shotsOf(1) + shotsOf(2), 0);
    EXPECT_FALSE(match().debugOverlay);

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
    EXPECT_FALSE(match().debugOverlay);
    frame(FrameInput{});
    EXPECT_TRUE(match().debugOverlay);
}

TEST_F(FrameTest, ResetMatchOpensTheMatchAgainAsStartUpDoes) {
    const std::uint64_t opening = matchChecksum(match());
    EXPECT_EQ(world().random.draws(), 14u) << "the set-up's draws and no others";

    // A match well under way, the overlay on, Backspace held, engine voices in use.
    for (int f = 0; f < 120; ++f) frame(held({GameKey::W, GameKey::H, GameKey::UP, GameKey::SPACE}));
    frame(held({GameKey::BACKSPACE}));
    frame(FrameInput{});
    frame(held({GameKey::BACKSPACE}));
    engineVoice1 = 3;
    engineVoice2 = 5;
    ASSERT_TRUE(match().debugOverlay);
    ASSERT_NE(matchChecksum(match()), opening);

    resetMatch(*shown);
    EXPECT_EQ(matchChecksum(match()), opening);
    EXPECT_FALSE(match().debugOverlay);
    EXPECT_FALSE(match().previousBackspace);
    EXPECT_EQ(engineVoice1, -1);
    EXPECT_EQ(engineVoice2, -1);
    EXPECT_EQ(world().objects.size(), 6u);
    EXPECT_EQ(match().ship2.lock(), world().objects[3]);
}

// Where no sound sink is given, the frame draws and plays nothing: the ships' engines
// and the shots' sounds are passed over.
TEST_F(FrameTest, AFrameWithoutASoundSinkIsDrawnSilently) {
    std::vector<SpriteDrawn> drawn;
    FrameOutput output;
    output.spritesDrawn = &drawn;
    ASSERT_EQ(output.sound, nullptr);
    int shipsDrawn = 0;
    for (int f = 0; f < 40; ++f) {
        drawn.clear();
        runFrame(*shown, held({GameKey::W, GameKey::H, GameKey::UP, GameKey::SPACE}), output);
        for (const SpriteDrawn& s : drawn) shipsDrawn += s.name[0] == 's';
    }
    EXPECT_GT(shipsDrawn, 40) << "thrusting ships in view, firing";
    EXPECT_GT(shotsOf(1), 0);
}

}  // namespace
