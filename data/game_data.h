#pragma once
// Loading vorlanth.dat: the palette by name, then every entry the game reads by index,
// checked before anything is used.

#include <string>

#include "data/entry_layout.h"

/// The loaded data file, held until the process ends: the entry variables point into it.
extern struct DATAFILE* gameData;

/// Sets the game palette from the file, then loads the file (converted to the screen's
/// colour depth) and fills the data entry variables. Returns 0, or 2 with message set
/// to what the player is told ("Error loading PAL data!\n" and so on).
int loadGameData(const char* path, std::string& message);

/// Why a loaded data file cannot serve the game, or empty when it can.
std::string checkGameData(const struct DATAFILE* data, const char* path);
