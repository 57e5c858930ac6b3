// vorlanth: a two-player space duel for one shared keyboard.

#include <allegro.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/frame_loop.h"
#include "shell/keyboard_input.h"
#include "shell/startup.h"

int main() {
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
