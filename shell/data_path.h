#pragma once
// Where the data file is looked for. A path the player gives is the only place tried;
// otherwise vorlanth.dat in the working directory, then beside the running program,
// then the data folder of the installation the running program belongs to, then the
// folder the build was set to install into. So the game runs from its build folder
// (started from anywhere), from any prefix it was installed to, and from the
// distribution's package alike.

#include <string>
#include <vector>

/// The places to try, in order, each once. With given set, that path alone. Otherwise
/// DATA_FILE_NAME as it stands (the working directory), then in the folder of executable,
/// then in the folder dataFromProgram leads to from there (both skipped when executable
/// is empty, that is unknown), then in installedDataDir.
std::vector<std::string> dataFilePlaces(const char* given, const std::string& executable,
                                        const std::string& dataFromProgram, const std::string& installedDataDir);

/// The absolute path of the running program, from /proc/self/exe; empty where unknown.
std::string runningExecutable();

/// The first of places that is a regular file (or a link to one); empty when none is.
std::string firstExisting(const std::vector<std::string>& places);

/// The places this build looks in, as dataFilePlaces gives them for the running program
/// and the configured installation; given is the player's path or nullptr.
std::vector<std::string> gameDataPlaces(const char* given);

/// Loads the game data (see loadGameData) from given, the player's path, when there is
/// anything at it, or else (given nullptr) from the first place of this build's list
/// that holds a regular file. When there is none, returns 2 with message "Error loading
/// PAL data!" and a second line "No data file at PATH" for the path given, or "No data
/// file in any of these places:" followed by every place tried, one a line.
int loadFoundGameData(const char* given, std::string& message);
