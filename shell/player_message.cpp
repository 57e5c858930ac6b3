#include "shell/player_message.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/stop_signals.h"

namespace {

// Waits for the box's process; a stop signal closes the box rather than leave it on the
// screen with nobody waiting for it.
void waitForBox(pid_t box) {
    const timespec pause{0, 20 * 1000 * 1000};
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(box, &status, WNOHANG);
        if (done == box || (done < 0 && errno != EINTR)) return;
        if (stopRequested()) {
            kill(box, SIGTERM);
            while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

void tellPlayer(const std::string& message) {
    // A text ending in a line break never reads as one of xmessage's options.
    const std::string text = message.empty() || message.back() != '\n' ? message + "\n" : message;
    std::fprintf(stderr, "vorlanth: %s", text.c_str());
    std::fflush(stderr);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    const pid_t box = fork();
    if (box < 0) return;
    if (box == 0) {
        execlp("xmessage", "xmessage", "-buttons", "OK:101", "-default", "OK", "-center", text.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    waitForBox(box);
}
