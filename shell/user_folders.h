#pragma once
// Where the game keeps what it writes for its player: the settings under the user's
// configuration folder, the recordings under the user's data folder, as the desktop's
// base directory rules name them.

#include <string>

/// The folder named by the variable's value when it is an absolute path, else
/// home + "/" + fallback ("~/.config" for "$XDG_CONFIG_HOME"); empty when neither is
/// usable (no absolute value and no home).
std::string userFolder(const char* variableValue, const char* home, const char* fallback);

/// $XDG_CONFIG_HOME/vorlanth, or ~/.config/vorlanth; empty without either.
std::string gameConfigFolder();
/// $XDG_DATA_HOME/vorlanth, or ~/.local/share/vorlanth; empty without either.
std::string gameDataFolder();

/// Makes the folder path and the folders above it that are missing. False with error
/// set to the reason when it cannot be had.
bool makeFolders(const std::string& path, std::string& error);
