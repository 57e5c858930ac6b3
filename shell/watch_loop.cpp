/*
 * Asks the stop flag and then the viewer's keys, round after round, until one settles whether the
 * next frame plays; a pause waits one retrace per round.
 */
#include "shell/watch_loop.h"

#include <allegro.h>

#include "shell/stop_signals.h"

bool viewerLetsPlay(WatchControl& viewer, InputSource& keyboard, std::int64_t frame) {
    for (;;) {
        if (stopRequested()) return false;
        switch (viewer.next(keyboard.next(frame))) {
        case ViewerStep::Play:
            return true;
        case ViewerStep::Quit:
            return false;
        case ViewerStep::Hold:
            vsync();  // look again at the next retrace
            break;
        }
    }
}
