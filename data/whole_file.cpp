/*
 * Loads a regular file under a size limit and turns each failure into a message that starts with
 * the path. readWholeFile() opens once, checks type and size on that descriptor, then reads until
 * read() returns 0. Each failing return leaves bytes empty and why set; success leaves why as it
 * was.
 */
#include "data/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    // Two copies would both close the same number, the second perhaps after it was given to
    // another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// What a file that is not a regular one is, for the message; empty when it has no name.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return std::string();
}

// With atLeast the limit was passed while reading, so held is that limit and the true size is
// unknown.
std::string tooLarge(const char* path, unsigned long long held, std::size_t maxBytes, bool atLeast) {
    return std::string(path) + " holds " + (atLeast ? "more than " : "") + std::to_string(held) +
           " bytes; a data file may hold at most " + std::to_string(maxBytes);
}

}  // namespace

std::string openFailure(const char* path, int error) {
    return std::string(path) + " cannot be opened: " + std::strerror(error);
}

bool readWholeFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes, std::string& why) {
    bytes.clear();
    // Not blocking: opening a named pipe for reading would wait for a writer forever.
    const Descriptor file(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd() < 0) {
        why = openFailure(path, errno);
        return false;
    }
    struct stat status;
    if (fstat(file.fd(), &status) != 0) {
        why = std::string(path) + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        const std::string kind = kindOf(status.st_mode);
        why = std::string(path) + (kind.empty() ? " is not a regular file" : " is " + kind + ", not a regular file");
        return false;
    }
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes) {
        why = tooLarge(path, static_cast<unsigned long long>(status.st_size), maxBytes, false);
        return false;
    }
    // Read to the end, however the size changes meanwhile, and never past the limit.
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        // The spare byte lets an unchanged 100-byte file fill 100 of 101, so the next read meets
        // the end without growing. Under a limit of 1000, a file reported as 300 that keeps
        // growing gets buffers of 301, 602 and 1001; filling 1001 proves it too large. Room is
        // made before reading because a read of zero bytes returns 0, which would pass for the
        // end.
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) {
                why = tooLarge(path, maxBytes, maxBytes, true);
                bytes.clear();
                return false;
            }
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        }
        const ssize_t n = read(file.fd(), bytes.data() + got, bytes.size() - got);
        // A signal came before any data; got is unchanged, so the same read is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string(path) + " cannot be read: " + std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}
