#pragma once
// The game's command line: what it was asked for, read with getopt_long into a plain
// value before any window opens.

#include <string>

#include "shell/command_line.h"
#include "shell/match_options.h"

/// Everything the game's command line chooses; the defaults are the game with no options.
struct GameOptions {
    std::string data;                 ///< --data PATH; empty: vorlanth.dat here, else the installed one
    std::string watch;                ///< --watch FILE; empty: the players play
    bool fullscreen = false;          ///< --fullscreen
    bool pads = false;                ///< --pads
    bool menu = false;                ///< --menu: the window opens on the menu
    bool scaleGiven = false;          ///< whether --scale was given (the menu's window then follows it)
    MatchOptions match;               ///< the options the replay tool shares
};

/// The game's usage: every option, one line each.
extern const char GAME_USAGE[];

/// Reads the game's command line into options. Fail leaves the one-line message naming
/// the option in error. argv may be reordered, as getopt_long does.
CommandAction parseGameOptions(int argc, char** argv, GameOptions& options, std::string& error);

/// The options that shaped the match, for the comment at the top of a recording.
std::string describeGameMatch(const GameOptions& options);
