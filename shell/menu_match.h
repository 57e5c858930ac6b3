#pragma once
// Between the menu's lines and the options a match is played with: the command line
// gives the menu its starting values, and the lines give each match its options.

#include <string>

#include "shell/game_options.h"
#include "shell/menu_lines.h"

/// settings (as read from the file) with what the command line gave set over them:
/// --cpu for each player it names, --host or --join (and its address), --scale or
/// --fullscreen, and --rounds (at most the menu's 9).
MenuSettings startingSettings(MenuSettings settings, const GameOptions& options);

/// The options of the match that settings describe, on top of base (the command line,
/// whose data file, pads, port, computer seed and input delay every match keeps). On
/// the network this machine plays one ship (blue when hosting, red when joining) and
/// the other machine the other, whatever its line says. False with error set to what
/// to tell the player when the lines describe no match (join without an address).
bool menuMatchOptions(const MenuSettings& settings, const GameOptions& base, GameOptions& match, std::string& error);
