/*
 * Answers questions about paths with stat and access alone, so no file is opened, made or
 * truncated by asking. One half compares outputs with inputs by file identity, the other predicts
 * whether a path could be written.
 */
#include "shell/output_safety.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "shell/command_line.h"

namespace {

// The file behind path, standard stream fd standing for "-"; false unless it is a
// regular file that exists.
bool regularFile(const std::string& path, int fd, struct stat& info) {
    // For "-" the descriptor is examined, which finds the file behind a shell redirection.
    const int status = path == "-" ? fstat(fd, &info) : stat(path.c_str(), &info);
    return status == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool sameRegularFile(const std::string& output, const std::string& input) {
    struct stat out {};
    struct stat in {};
    if (!regularFile(output, STDOUT_FILENO, out) || !regularFile(input, STDIN_FILENO, in)) return false;
    // Inode numbers are unique only within one device, so both must match.
    return out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

std::string outputOverInput(const char* program, const std::vector<NamedPath>& outputs,
                            const std::vector<NamedPath>& inputs) {
    for (const NamedPath& output : outputs) {
        for (const NamedPath& input : inputs) {
            if (sameRegularFile(output.path, input.path)) {
                const std::string where =
                    output.path == "-" ? "standard output" : quoted(output.path, PATH_EXCERPT_LENGTH);
                return optionError(program, output.what, where + " is " + input.what + "; it would be overwritten");
            }
        }
    }
    return "";
}

std::string cannotWrite(const std::string& path) {
    if (path == "-") return "";
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
        return access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    }
    // Only a missing path goes on to the folder check; other errors, such as a file used as a
    // folder, are the answer themselves.
    if (errno != ENOENT) return std::strerror(errno);
    // A file to be made: its folder must be there and let one be made in it.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name like "out.txt" has no parent part and would be made in the current folder.
    if (folder.empty()) folder = ".";
    if (stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
    // Making an entry needs both write and search permission on the folder.
    return access(folder.c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}
