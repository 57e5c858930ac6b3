#pragma once
// The replay tool as a headless spectator of a network match: the frames the players
// settled, from the first on, each run once as it comes and traced, as the players'
// own trace has it; at the end the "net:" line says how far behind the players it ran.

#include "tools/replay/replay_options.h"

/// Watches the match that options.spectateHost hosts. Returns the exit status: 0 when
/// the match ended as a match does, 1 when the watch could not start or go on.
int spectateNetworkMatch(const ReplayOptions& options);
