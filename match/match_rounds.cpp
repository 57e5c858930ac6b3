/*
 * Plays a frame and then applies the round rules, which count a ship as alive until its weak
 * handle expires, so the step has to come first.
 */
#include "match/match_rounds.h"

#include "match/match_setup.h"
#include "match/round_rules.h"

void playRounds(Match& match) {
    if (match.roundsToWin <= 0) return;
    const RoundEvent event =
        advanceRounds(match.rounds, !match.ship1.expired(), !match.ship2.expired(), match.roundsToWin);
    if (event == RoundEvent::NextRound) setUpNextRound(match);
}

void playMatchFrame(Match& match, const FrameInput& input) {
    match.step(input);
    playRounds(match);
}
