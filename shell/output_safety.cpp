/*
 * Finds an output that is the same file as an input by comparing what the system reports for each
 * path, not the spelling. outputOverInput tries each output against the inputs in the order given
 * and stops at the first clash, which it words as an option error.
 */
#include "shell/output_safety.h"

#include <sys/stat.h>
#include <unistd.h>

#include "shell/command_line.h"

namespace {

// The file behind path, standard stream fd standing for "-"; false unless it is a
// regular file that exists.
bool regularFile(const std::string& path, int fd, struct stat& info) {
    // stat follows symbolic links, so a link is judged by the file it leads to.
    const int status = path == "-" ? fstat(fd, &info) : stat(path.c_str(), &info);
    return status == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool sameRegularFile(const std::string& output, const std::string& input) {
    struct stat out {};
    struct stat in {};
    if (!regularFile(output, STDOUT_FILENO, out) || !regularFile(input, STDIN_FILENO, in)) return false;
    // An inode number is unique only within its device, so both must match.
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
