// vorlanth: a two-player space duel for one shared keyboard.

#include <allegro.h>

#include <cstdio>
#include <string>

#include "shell/game_options.h"
#include "shell/game_run.h"

int main(int argc, char** argv) {
    GameOptions options;
    std::string error;
    const CommandAction action = parseGameOptions(argc, argv, options, error);
    const int finished = finishCommandLine(action, GAME_USAGE, error, stdout, stderr);
    // A result of zero or more becomes the exit status and no match is run; only a negative one
    // lets runGame start.
    if (finished >= 0) return finished;
    return runGame(options);
}
END_OF_MAIN()
