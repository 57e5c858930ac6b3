// vorlanth: a two-player space duel for one shared keyboard.

#include <allegro.h>

#include <cstdlib>

#include "entities/keys.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/startup.h"

int main() {
    if (startUp() != 0) std::exit(1);
    {
        Session session = startSession();
        LibrarySound sound;
        const FrameOutput output{screen, true, &sound, nullptr};
        // A frame that has started is always finished and shown before Escape counts.
        while (!keyHeld(KEY_ESC)) runFrame(session, output);
        // The library goes before the world's objects, whose destruction calls nothing of it.
        allegro_exit();
    }
    return 0;
}
END_OF_MAIN()
