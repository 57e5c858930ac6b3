#pragma once
// Watching a network match in the game's window: the frames the two players settled, as
// the host sends them. A spectator that joins late runs the frames it missed without
// picture or sound, then shows the match live at the game's pace, a little behind the
// players. Its own keys only show or hide the overlay (Backspace) and leave (Escape).

#include "shell/frame.h"
#include "shell/game_options.h"
#include "shell/key_recorder.h"

/// Watches the match options.spectateHost hosts in the window of output. Opens the
/// recording of --record once the host's rounds are known. Returns the exit status: 0
/// when the match ended, or Escape or a stop signal left it; 1 when the watch could not
/// start or go on, said on standard error and in a message box.
int watchNetworkMatch(const GameOptions& options, ShownMatch& shown, const FrameOutput& output, KeyRecorder& recorder);
