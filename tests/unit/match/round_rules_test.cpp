/*
 * Exercises the rules that carry a match from round to round, with plain RoundState values and no
 * ships or world. advanceRounds() takes the state, which ships are left and the rounds needed to
 * win; it changes the state in place and returns what happened in that frame. A table checks
 * single frames, a second test counts frames through two pauses, and the last compares the texts
 * made from a state.
 */
#include <gtest/gtest.h>

#include <string>

#include "match/round_rules.h"

namespace {

// Leaves the last winner, phase and pause at RoundState's defaults, which are those of a round
// being fought.
RoundState fighting(int round, int score1, int score2) {
    RoundState s;
    s.round = round;
    s.score = {{score1, score2}};
    return s;
}

// A winner of 0 means a drawn round. The phase is a parameter because the state after a pause is
// built here too: it is Fighting again with 0 frames left, yet still carries the last winner.
RoundState paused(int round, int score1, int score2, int winner, RoundPhase phase, int left) {
    RoundState s = fighting(round, score1, score2);
    s.lastWinner = winner;
    s.phase = phase;
    s.pauseLeft = left;
    return s;
}

// One call of advanceRounds(). The whole state afterwards is compared, so a row also fails when a
// field changes that should have stayed.
struct RuleCase {
    const char* what;
    RoundState before;
    bool ship1Left, ship2Left;
    int roundsToWin;
    RoundEvent event;
    RoundState after;
};

class RoundRuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RoundRuleTable, OneFrame) {
    const RuleCase& c = GetParam();
    RoundState state = c.before;
    EXPECT_EQ(advanceRounds(state, c.ship1Left, c.ship2Left, c.roundsToWin), c.event) << c.what;
    EXPECT_EQ(state, c.after) << c.what << ": round " << state.round << ", score " << scoreText(state)
                              << ", pause " << state.pauseLeft;
}

constexpr int P = ROUND_PAUSE_FRAMES;

// In the rows, ships count only while a round is fought; during a pause or after a win their loss
// changes no score. The deciding frame sets the counter to P, later frames take one off, and the
// frame that brings it from 1 to 0 reports the event. The tests are named by index because
// GoogleTest does not allow the spaces and punctuation of the descriptions in names.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundRuleTable,
    ::testing::Values(
        RuleCase{"both ships fly on", fighting(2, 1, 0), true, true, 3, RoundEvent::None, fighting(2, 1, 0)},
        RuleCase{"player 1 survives", fighting(1, 0, 0), true, false, 3, RoundEvent::Decided,
                 paused(1, 1, 0, 1, RoundPhase::Pause, P)},
        RuleCase{"player 2 survives", fighting(3, 1, 1), false, true, 3, RoundEvent::Decided,
                 paused(3, 1, 2, 2, RoundPhase::Pause, P)},
        RuleCase{"none left: drawn, nobody scores", fighting(2, 1, 0), false, false, 3, RoundEvent::Decided,
                 paused(2, 1, 0, 0, RoundPhase::Pause, P)},
        RuleCase{"a draw never ends a match", fighting(1, 0, 0), false, false, 1, RoundEvent::Decided,
                 paused(1, 0, 0, 0, RoundPhase::Pause, P)},
        RuleCase{"the winner lost during the pause keeps the round", paused(1, 1, 0, 1, RoundPhase::Pause, P),
                 false, false, 3, RoundEvent::None, paused(1, 1, 0, 1, RoundPhase::Pause, P - 1)},
        RuleCase{"the pause runs out: the next round", paused(1, 1, 0, 1, RoundPhase::Pause, 1), false, false, 3,
                 RoundEvent::NextRound, paused(2, 1, 0, 1, RoundPhase::Fighting, 0)},
        RuleCase{"the last round won by player 1", fighting(4, 2, 1), true, false, 3, RoundEvent::Decided,
                 paused(4, 3, 1, 1, RoundPhase::Won, P)},
        RuleCase{"the last round won by player 2", fighting(3, 0, 2), false, true, 3, RoundEvent::Decided,
                 paused(3, 0, 3, 2, RoundPhase::Won, P)},
        RuleCase{"a match of one round", fighting(1, 0, 0), false, true, 1, RoundEvent::Decided,
                 paused(1, 0, 1, 2, RoundPhase::Won, P)},
        RuleCase{"a ship lost while the winner is shown", paused(4, 3, 1, 1, RoundPhase::Won, 5), false, false,
                 3, RoundEvent::None, paused(4, 3, 1, 1, RoundPhase::Won, 4)},
        RuleCase{"the winner shown long enough", paused(4, 3, 1, 1, RoundPhase::Won, 1), true, true, 3,
                 RoundEvent::MatchOver, paused(4, 3, 1, 1, RoundPhase::Won, 0)},
        RuleCase{"a match over stays over", paused(4, 3, 1, 1, RoundPhase::Won, 0), true, true, 3,
                 RoundEvent::None, paused(4, 3, 1, 1, RoundPhase::Won, 0)}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return "case" + std::to_string(param.index); });

// The next round starts exactly ROUND_PAUSE_FRAMES frames after the deciding frame,
// and the game ends the same number of frames after the last one.
TEST(RoundRules, PausesLastTheirFramesToTheFrame) {
    // A new state stands at round 1. With two wins needed, player 1's first win leads to a pause
    // and the second ends the match.
    RoundState state;
    ASSERT_EQ(advanceRounds(state, true, false, 2), RoundEvent::Decided);
    // One frame short of the pause, so the call after the loop is the one that must report the
    // next round. With a pause of 210 frames, a round decided at frame 1 is followed by the next
    // at frame 211.
    for (int f = 1; f < ROUND_PAUSE_FRAMES; ++f) ASSERT_EQ(advanceRounds(state, true, true, 2), RoundEvent::None);
    EXPECT_EQ(advanceRounds(state, true, true, 2), RoundEvent::NextRound);
    EXPECT_EQ(state.round, 2);

    ASSERT_EQ(advanceRounds(state, true, false, 2), RoundEvent::Decided);
    for (int f = 1; f < ROUND_PAUSE_FRAMES; ++f) {
        ASSERT_EQ(advanceRounds(state, true, true, 2), RoundEvent::None);
        // The match is already won here but not over: matchOver() waits until the winner has been
        // shown for the full count.
        ASSERT_FALSE(matchOver(state));
    }
    EXPECT_EQ(advanceRounds(state, true, true, 2), RoundEvent::MatchOver);
    EXPECT_TRUE(matchOver(state));
}

TEST(RoundRules, WordsOfThePictureAndTheResult) {
    EXPECT_EQ(scoreText(fighting(1, 0, 0)), "0 : 0");
    EXPECT_EQ(roundBanner(fighting(2, 1, 0)), "");
    // The banner names the last winner, not the leader: the score is level at 1 : 1 here.
    EXPECT_EQ(roundBanner(paused(2, 1, 1, 2, RoundPhase::Pause, 9)), "player 2 takes round 2");
    EXPECT_EQ(roundBanner(paused(3, 1, 1, 0, RoundPhase::Pause, 9)), "round 3 is drawn");
    EXPECT_EQ(roundBanner(paused(4, 3, 1, 1, RoundPhase::Won, 9)), "player 1 wins the match");

    EXPECT_EQ(resultLine(paused(4, 3, 1, 1, RoundPhase::Won, 0)), "result: player 1 wins 3 : 1");
    // Seven frames are still left to show the winner, but the result already names him; the phase
    // decides, not the counter.
    EXPECT_EQ(resultLine(paused(3, 0, 3, 2, RoundPhase::Won, 7)), "result: player 2 wins 0 : 3");
    EXPECT_EQ(resultLine(fighting(3, 1, 1)), "result: stopped at 1 : 1");
    // A pause between rounds is not a won match, so stopping there gives the bare score although
    // player 1 leads.
    EXPECT_EQ(resultLine(paused(2, 1, 0, 1, RoundPhase::Pause, 7)), "result: stopped at 1 : 0");
}

}  // namespace
