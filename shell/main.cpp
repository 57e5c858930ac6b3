// vorlanth: a two-player space duel for one shared keyboard.

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "shell/build_config.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/frame_loop.h"
#include "shell/keyboard_input.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // Only --version and --help so far; any other argument is refused.
    const char* arg = argc > 1 ? argv[1] : nullptr;
    if (arg && (!std::strcmp(arg, "-V") || !std::strcmp(arg, "--version"))) {
        std::printf("vorlanth %s\n", GAME_VERSION);
        return 0;
    }
    if (arg && (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help"))) {
        std::printf("usage: vorlanth [-h|--help] [-V|--version]\n");
        return 0;
    }
    if (arg) {
        std::fprintf(stderr, "vorlanth: unknown option '%s'; see --help\n", arg);
        return 2;
    }
    if (startUp() != 0) std::exit(1);
    {
        Session session = startSession();
        LibrarySound sound;
        KeyboardInput keyboard;
        const FrameOutput output{screen, true, &sound, nullptr};
        // One match, until Escape: no last frame.
        runFrameLoop(keyboard, std::numeric_limits<std::int64_t>::max(), [&](std::int64_t, const FrameInput& keys) {
            runFrame(session, keys, output);
            return true;
        });
        // The library goes before the world's objects, whose destruction calls nothing of it.
        allegro_exit();
    }
    return 0;
}
END_OF_MAIN()
