#include "shell/data_path.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shell/build_config.h"
#include "data/game_data.h"

namespace fs = std::filesystem;

std::vector<std::string> dataFilePlaces(const char* given, const std::string& executable,
                                        const std::string& dataFromProgram, const std::string& installedDataDir) {
    if (given) return {given};
    // Kept relative, so that the messages about a damaged file name it as the player put it.
    std::vector<std::string> places{DATA_FILE_NAME};
    auto add = [&](const fs::path& place) {
        const std::string text = place.lexically_normal().string();
        if (std::find(places.begin(), places.end(), text) == places.end()) places.push_back(text);
    };
    if (!executable.empty()) {
        const fs::path programDir = fs::path(executable).parent_path();
        add(programDir / DATA_FILE_NAME);  // a build folder's programs, run from anywhere
        add(programDir / dataFromProgram / DATA_FILE_NAME);
    }
    add(fs::path(installedDataDir) / DATA_FILE_NAME);
    return places;
}

std::string runningExecutable() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) return std::string();
    return std::string(path, static_cast<std::size_t>(length));
}

std::string firstExisting(const std::vector<std::string>& places) {
    for (const std::string& place : places) {
        std::error_code error;
        if (fs::is_regular_file(place, error)) return place;
    }
    return std::string();
}

std::vector<std::string> gameDataPlaces(const char* given) {
    return dataFilePlaces(given, runningExecutable(), DATA_DIR_FROM_PROGRAM_DIR, INSTALLED_DATA_DIR);
}

int loadFoundGameData(const char* given, std::string& message) {
    const std::vector<std::string> places = gameDataPlaces(given);
    // The player's own path is read whatever it is, so that a folder or a named pipe
    // there is named as such; of the places searched, the first regular file is read.
    std::error_code error;
    const bool givenThere = given && fs::status(given, error).type() != fs::file_type::not_found;
    const std::string found = given ? (givenThere ? std::string(given) : std::string()) : firstExisting(places);
    if (!found.empty()) return loadGameData(found.c_str(), message);
    if (places.size() == 1) {
        message = "Error loading PAL data!\nNo data file at " + places[0] + "\n";
        return 2;
    }
    // One place a line: a list of long paths on one line runs off the message box.
    message = "Error loading PAL data!\nNo data file in any of these places:\n";
    for (const std::string& place : places) {
        const bool bare = place.find('/') == std::string::npos;
        message += "  " + (bare ? "./" + place : place) + "\n";
    }
    return 2;
}
