#pragma once
// A match as the frame loop keeps it from one frame to the next, and how a match starts.

#include <cstdint>

#include "present/stars.h"
#include "shell/match_setup.h"
#include "shell/round_rules.h"

/// The seed of the game's random generator at the start of every match.
constexpr std::uint32_t GAME_SEED = 7942;

/// Everything the frame loop keeps from one frame to the next.
struct Session {
    Match match;
    int gaugeColour1 = 0;            ///< player 1's energy gauge
    int gaugeColour2 = 0;            ///< player 2's energy gauge
    StarShades starShades = {};      ///< the stars' greys
    bool previousBackspace = false;  ///< Backspace as the last frame held it
    int roundsToWin = 0;             ///< --rounds: rounds a player needs; 0 for one match without rounds
    RoundState rounds;               ///< where a match of rounds stands
};

/// The colours (once the colour depth and palette are in force), then a fresh match.
Session startSession();

/// Puts everything a match changes back as start-up leaves it (an empty world, the
/// generator seeded with GAME_SEED, the controllers' row, the overlay off, no engine
/// voice, no Backspace held, the first round at 0 : 0), then sets up the opening position.
void resetMatch(Session& session);

/// The next round's opening position, as the match's own, in an emptied world and with
/// the controllers' row started again; the generator runs on, and the overlay, the
/// Backspace sample and the score stay as they are.
void startNextRound(Session& session);
