#pragma once
// The game from its read command line to its exit status: what can be refused before a
// window opens, the start-up, the match until it ends, and the end.

#include "shell/game_options.h"

/// Runs the game as options ask. Returns the exit status: 0 when the match ended
/// normally (Escape, the end of a watched script, a stop signal), 1 when the game could
/// not start or go on, 2 for a bad command line or script (said before any window opens).
int runGame(const GameOptions& options);
