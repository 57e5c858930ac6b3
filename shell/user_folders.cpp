/*
 * Works out the game's folders from the environment and makes them on demand. An empty path stands
 * for "no folder" all the way through: the lookups pass it on, and makeFolders turns it into an
 * error.
 */
#include "shell/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string userFolder(const char* variableValue, const char* home, const char* fallback) {
    if (variableValue && variableValue[0] == '/') return variableValue;
    if (home && home[0] == '/') return std::string(home) + "/" + fallback;
    return std::string();
}

std::string gameConfigFolder() {
    const std::string base = userFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config");
    return base.empty() ? base : base + "/vorlanth";
}

std::string gameDataFolder() {
    const std::string base = userFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
    return base.empty() ? base : base + "/vorlanth";
}

bool makeFolders(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no folder to make";
        return false;
    }
    // Makes one folder per round, from the top: "/a/b" gives "/a", then "/a/b". Starting at 1
    // skips the leading slash.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = part + ": " + std::strerror(errno);
            return false;
        }
    }
    // mkdir also says EEXIST for a plain file of that name, so the end result is checked to be a
    // folder.
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = path + ": not a folder";
        return false;
    }
    return true;
}
