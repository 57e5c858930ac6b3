#pragma once
// Loading vorlanth.dat: the palette by name, then every entry the game reads by index,
// checked before anything is used.

#include <string>

#include "data/entry_layout.h"

/// The loaded data file, held until the process ends: the entry variables point into it.
extern struct DATAFILE* gameData;

/// Reads the file once, sets the game palette from it, then loads every object from
/// the bytes read (converted to the screen's colour depth) and fills the data entry
/// variables. Returns 0, or 2 with message set to what the player is told: "Error
/// loading PAL data!" when the file cannot be read or has no sound palette, "Error
/// loading game data!" when the rest cannot be loaded, each followed by a line saying
/// what was wrong and where.
int loadGameData(const char* path, std::string& message);

/// Why a loaded data file cannot serve the game, or empty when it can.
std::string checkGameData(const struct DATAFILE* data, const char* path);
