#pragma once
// The game started with --menu: the window opens on the menu, and every match it starts
// comes back to it.

#include "shell/game_options.h"

/// Runs the menu until Quit, Escape or a stop signal. The settings are read from the
/// settings file, with options set over them for this run, and written back whenever
/// Play is chosen and at the end. Returns 0, or 1 when the window could not be had.
int runMenu(const GameOptions& options);
