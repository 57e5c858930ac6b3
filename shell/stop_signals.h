#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to end the match as Escape does: the frame
// under way is finished, the window closed and a recording completed, and the game
// exits 0. The library's own handlers would shut it down from inside the signal,
// under the frame's feet; these only set a flag that the frame loop reads.

/// Installs the handlers, in place of the library's: call once the library is up. A
/// second signal of the same kind acts as if the game had no handler, so a game that
/// no longer reaches the end of its frame can still be stopped.
void installStopSignals();

/// Whether one of the three signals has come since the handlers were installed.
bool stopRequested();

/// Forgets a request (for a new run within the same process).
void clearStopRequest();
