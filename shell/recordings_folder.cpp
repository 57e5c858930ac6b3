/*
 * Applies the naming rules to a real folder. Reserving makes the folder, lists it once and claims
 * a free name by creating an empty file; pruning and finding the newest list the folder afresh and
 * go by the names, not by file times. Only reserving reports a failure, through error.
 */
#include "shell/recordings_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "shell/recording_names.h"
#include "shell/user_folders.h"

std::string recordingsFolderPath() {
    const std::string data = gameDataFolder();
    return data.empty() ? data : data + "/recordings";
}

// The result holds whatever the folder lists, "." and ".." included; callers rely on the recording
// name rules to leave out the rest.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

std::string reserveRecording(const std::string& folder, std::string& error) {
    if (!makeFolders(folder, error)) return std::string();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string stamp = recordingStamp(local);
    std::vector<std::string> names = folderNames(folder);
    // Another game may take the same name at the same moment: the exclusive create
    // settles it, and the loser tries the next number.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = folder + "/" + freeRecordingName(stamp, names);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        // Only a taken name is worth another try; a failure such as a missing permission is
        // reported at once.
        if (errno != EEXIST) {
            error = path + ": " + std::strerror(errno);
            return std::string();
        }
        // The list was read before the loop, so the name just lost is added by hand; without it
        // the next attempt would pick the same name again.
        names.push_back(path.substr(folder.size() + 1));
    }
    error = folder + ": no free name for a recording";
    return std::string();
}

void pruneRecordings(const std::string& folder) {
    for (const std::string& name : recordingsBeyond(folderNames(folder), KEPT_RECORDINGS)) {
        std::remove((folder + "/" + name).c_str());
    }
}

std::string newestRecordingPath(const std::string& folder) {
    const auto newest = newestRecording(folderNames(folder));
    return newest ? folder + "/" + *newest : std::string();
}
