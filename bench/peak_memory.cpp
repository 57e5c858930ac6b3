// vorlanth-peak-memory: runs a command and prints its wall time and peak resident
// memory as one JSON object. Measured from a process this small, the peak is the
// command's own: a child forked from a large process (the benchmark's Python script)
// would have that process's memory counted into its peak.
//
//   vorlanth-peak-memory COMMAND [ARG...]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vorlanth-peak-memory COMMAND [ARG...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("vorlanth-peak-memory: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("vorlanth-peak-memory: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("vorlanth-peak-memory: wait");
        return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("{\"exit\":%d,\"seconds\":%.9f,\"peak_kib\":%ld}\n", exitCode, seconds, usage.ru_maxrss);
    return 0;
}
