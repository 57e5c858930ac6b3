/*
 * Plays rounds frame by frame without a window and checks how they are decided, paused, restarted
 * and ended. A test sets the number of rounds to win, takes a ship's hit points and steps frames:
 * the next frame decides the round, the pause counts down, and its last frame either sets up a new
 * round or ends the match. Saving, restoring and checksums are used to show that the rounds belong
 * to the match's state and that a set-up can be repeated exactly. A last test measures the large
 * text by the pixels it draws.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <array>
#include <memory>

#include "entities/ship.h"
#include "headless_game.h"
#include "present/large_text.h"
#include "match/match_state.h"

namespace {

class RoundFrameTest : public HeadlessGame {
protected:
    // This empties the hit points and no more; the ship bursts in the step of the next frame, so a
    // frame has to follow. The ship must still exist, as the locked pointer is not checked.
    void lose(const std::weak_ptr<Ship>& ship) { ship.lock()->hp = 0; }
    void frames(int n) {
        for (int f = 0; f < n; ++f) frame(FrameInput{});
    }
};

TEST_F(RoundFrameTest, WithoutRoundsALostShipChangesNothingOfTheRounds) {
    lose(match().ship2);
    // Five frames more than a pause lasts, so a round started by mistake would have shown itself
    // by now.
    frames(ROUND_PAUSE_FRAMES + 5);
    EXPECT_EQ(match().rounds, RoundState{});
    EXPECT_TRUE(match().ship2.expired()) << "the match goes on without it";
}

TEST_F(RoundFrameTest, TheNextRoundOpensAsTheMatchDoesWithTheGeneratorRunningOn) {
    match().roundsToWin = 2;
    // Holding the old ship keeps its address in use, so the new ship cannot get the same one and
    // the comparison of pointers below stays meaningful.
    const std::shared_ptr<Ship> oldShip1 = match().ship1.lock();
    lose(match().ship2);
    frame(FrameInput{});  // the ship bursts in this frame's step: the round is decided
    ASSERT_EQ(match().rounds.phase, RoundPhase::Pause);
    EXPECT_EQ(match().rounds.score, (std::array<int, 2>{{1, 0}}));

    // The world runs on through the pause; the survivor is still the same ship.
    frames(ROUND_PAUSE_FRAMES - 1);
    EXPECT_EQ(match().rounds.round, 1);
    EXPECT_EQ(match().ship1.lock(), oldShip1);
    // Taken one frame before the set-up, so that a single frame from here has to repeat all of it,
    // random draws included.
    const MatchState beforeSetUp = saveMatch(match());
    const std::uint64_t drawn = world().random.draws();

    frame(FrameInput{});  // the pause's last frame sets up round 2
    EXPECT_EQ(match().rounds.round, 2);
    EXPECT_EQ(match().rounds.phase, RoundPhase::Fighting);
    const std::shared_ptr<Ship> ship1 = match().ship1.lock();
    const std::shared_ptr<Ship> ship2 = match().ship2.lock();
    ASSERT_TRUE(ship1 && ship2);
    EXPECT_NE(ship1, oldShip1);
    EXPECT_EQ(world().objects.size(), 6u) << "stars, two ships with their controllers, the rock";
    EXPECT_EQ(ship1->x, World::width / 3);
    EXPECT_EQ(ship1->y, World::height / 2);
    EXPECT_EQ(ship1->heading, 0);
    EXPECT_EQ(ship2->x, (2 * World::width) / 3);
    EXPECT_EQ(ship2->y, World::height / 2 + 5);
    EXPECT_EQ(ship1->hp, ship1->hpMax);
    EXPECT_EQ(world().objects[2]->x, FIRST_CONTROLLER_X) << "the controllers' row starts again";
    EXPECT_EQ(world().random.draws(), drawn + 14) << "the set-up's draws on top of the match's, not reseeded";
    const std::uint64_t afterSetUp = matchChecksum(match());

    // The frame that sets up a round runs again to the same state from the saved one.
    restoreMatch(match(), beforeSetUp);
    EXPECT_EQ(match().rounds.round, 1);
    EXPECT_EQ(matchChecksum(match()), matchChecksum(beforeSetUp));
    frame(FrameInput{});
    EXPECT_EQ(matchChecksum(match()), afterSetUp);
}

TEST_F(RoundFrameTest, TheRoundsAreInTheSavedMatchAndItsChecksum) {
    match().roundsToWin = 3;
    const MatchState opening = saveMatch(match());
    const std::uint64_t sum = matchChecksum(match());
    match().rounds.score[1] = 1;
    EXPECT_NE(matchChecksum(match()), sum);
    // The score is put back first, so that the pause is the only difference in the next check.
    match().rounds.score[1] = 0;
    match().rounds.pauseLeft = 4;
    EXPECT_NE(matchChecksum(match()), sum);
    restoreMatch(match(), opening);
    EXPECT_EQ(match().rounds, RoundState{});
    EXPECT_EQ(matchChecksum(match()), sum);
}

TEST_F(RoundFrameTest, TheLastRoundEndsTheMatchAfterTheWinnerIsShown) {
    match().roundsToWin = 1;
    lose(match().ship1);
    frame(FrameInput{});
    // The match is won as soon as the deciding ship bursts, but it is over only when the pause has
    // run out, one frame after the next check.
    ASSERT_TRUE(matchWon(match().rounds));
    frames(ROUND_PAUSE_FRAMES - 1);
    EXPECT_FALSE(matchOver(match().rounds));
    frame(FrameInput{});
    EXPECT_TRUE(matchOver(match().rounds));
    EXPECT_EQ(resultLine(match().rounds), "result: player 2 wins 0 : 1");
}

// Count of pixels of colour in bitmap, and the box they fill.
struct Ink {
    // The box starts inside out, so the first pixel found sets all four sides; if none is found,
    // count stays 0 and the box means nothing.
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink inkOf(BITMAP* bitmap, int colour) {
    Ink ink;
    for (int y = 0; y < bitmap->h; ++y) {
        for (int x = 0; x < bitmap->w; ++x) {
            if (getpixel(bitmap, x, y) != colour) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST_F(RoundFrameTest, LargeTextIsTheFontEnlargedWholeAndCentred) {
    BITMAP* page = create_bitmap(800, 600);
    // The shadow is one step of blue away from the cleared page, which can be told from black only
    // at a colour depth with eight bits of blue.
    const int letters = makecol(255, 255, 0), shadow = makecol(0, 0, 1);
    // Indexed by the factor itself, so of the five places 1 and 4 are used.
    Ink ink[5];
    for (int factor : {1, 4}) {
        clear_bitmap(page);
        drawLargeText(page, "player 1 wins", 400, 100, factor, letters, shadow);
        ink[factor] = inkOf(page, letters);
        ASSERT_GT(ink[factor].count, 0);
        EXPECT_GT(inkOf(page, shadow).count, 0) << "a shadow under the letters";
    }
    // Every pixel of the font becomes a square of factor x factor.
    EXPECT_EQ(ink[4].count, 16 * ink[1].count);
    EXPECT_GE(ink[4].top, 100);
    EXPECT_LT(ink[4].bottom, 100 + largeTextHeight(4));
    const int width = largeTextWidth("player 1 wins", 4);
    EXPECT_GE(ink[4].left, 400 - width / 2);
    EXPECT_LT(ink[4].right, 400 + width / 2);
    // Eight pixels are two font pixels at factor 4, which leaves room for blank columns at the
    // outer letters.
    EXPECT_NEAR((ink[4].left + ink[4].right) / 2.0, 400, 8) << "centred on the middle";
    destroy_bitmap(page);
}

}  // namespace
