/*
 * Steps a match of rounds through its phases and words its standing as text. advanceRounds does
 * all the changing, one call per frame; the three text functions only read the state it leaves.
 */
#include "match/round_rules.h"

RoundEvent advanceRounds(RoundState& state, bool ship1Left, bool ship2Left, int roundsToWin) {
    switch (state.phase) {
    case RoundPhase::Fighting: {
        if (ship1Left && ship2Left) return RoundEvent::None;
        const int winner = ship1Left ? 1 : ship2Left ? 2 : 0;
        state.lastWinner = winner;
        // A draw must skip this: winner 0 would index the score at -1.
        if (winner != 0) ++state.score[static_cast<std::size_t>(winner - 1)];
        // With roundsToWin 3, a player going from 2 to 3 wins the match; a draw never ends it.
        const bool last = winner != 0 && state.score[static_cast<std::size_t>(winner - 1)] >= roundsToWin;
        state.phase = last ? RoundPhase::Won : RoundPhase::Pause;
        state.pauseLeft = ROUND_PAUSE_FRAMES;
        return RoundEvent::Decided;
    }
    case RoundPhase::Pause:
        if (--state.pauseLeft > 0) return RoundEvent::None;
        // Raised only once the pause is over, so roundBanner still names the decided round during
        // it.
        ++state.round;
        state.phase = RoundPhase::Fighting;
        return RoundEvent::NextRound;
    case RoundPhase::Won:
        // Without this check the count would run below zero after MatchOver, which is returned
        // just once.
        if (state.pauseLeft == 0) return RoundEvent::None;
        return --state.pauseLeft == 0 ? RoundEvent::MatchOver : RoundEvent::None;
    }
    return RoundEvent::None;
}

std::string scoreText(const RoundState& state) {
    return std::to_string(state.score[0]) + " : " + std::to_string(state.score[1]);
}

std::string roundBanner(const RoundState& state) {
    const std::string who = "player " + std::to_string(state.lastWinner);
    switch (state.phase) {
    case RoundPhase::Fighting:
        return std::string();
    case RoundPhase::Pause:
        if (state.lastWinner == 0) return "round " + std::to_string(state.round) + " is drawn";
        return who + " takes round " + std::to_string(state.round);
    case RoundPhase::Won:
        return who + " wins the match";
    }
    return std::string();
}

std::string resultLine(const RoundState& state) {
    // This holds from the deciding frame on, even while the winner is still being shown.
    if (matchWon(state)) return "result: player " + std::to_string(state.lastWinner) + " wins " + scoreText(state);
    return "result: stopped at " + scoreText(state);
}
