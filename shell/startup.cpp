#include "shell/startup.h"

#include <allegro.h>
#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/game_data.h"
#include "entities/picture_size.h"
#include "shell/data_path.h"
#include "shell/globals.h"
#include "shell/keyboard_input.h"
#include "shell/player_message.h"
#include "shell/stop_signals.h"

namespace {

// Drops a report of ALSA's. Searching for a card that is not there makes it print
// a screenful of them; the game says what that means in one line instead.
void dropAlsaReport(const char*, int, const char*, int, const char*, ...) {}

/// Installs the library's sound; false when no device plays the game's samples.
bool installSound() {
    snd_lib_error_set_handler(dropAlsaReport);
    const int status = install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "SOUND.CFG");
    snd_lib_error_set_handler(nullptr);  // later reports are worth seeing
    return status == 0 && digi_driver != nullptr && digi_driver->id != DIGI_NONE;
}

// The whole screen at the desktop's own size, the picture centred on it; where the
// display cannot (no mode switching, as under a virtual X server), the window.
bool openScreen(const DisplayChoice& display, PixelRect& place) {
    if (display.fullscreen) {
        int w = 0;
        int h = 0;
        if (get_desktop_resolution(&w, &h) == 0 && set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, w, h, 0, 0) == 0) {
            place = centredPicture(SCREEN_W, SCREEN_H);
            return true;
        }
        std::fprintf(stderr, "vorlanth: the display cannot give the game the whole screen (%s); it plays in a window\n",
                     allegro_error[0] ? allegro_error : "no reason given");
    }
    int scale = display.scale;
    int screenW = 0;
    int screenH = 0;
    if (scale > 1 && get_desktop_resolution(&screenW, &screenH) == 0) {
        // A window larger than the screen would put the bars off it.
        const int fits = fittingScale(scale, screenW, screenH);
        if (fits != scale) {
            std::fprintf(stderr,
                         "vorlanth: --scale %d: a %d x %d window does not fit the %d x %d screen; it opens at "
                         "--scale %d (--fullscreen fills the screen)\n",
                         scale, WINDOW_WIDTH * scale, WINDOW_HEIGHT * scale, screenW, screenH, fits);
            scale = fits;
        }
    }
    place = scaledWindow(scale);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, place.w, place.h, 0, 0) == 0) return true;
    // The game's own 800 x 600 window, refused, ends the game without a word; a window
    // the player asked to be bigger says why it is missing.
    if (needsEnlarging(place)) {
        std::fprintf(stderr, "vorlanth: could not open a %d x %d window: %s\n", place.w, place.h, allegro_error);
    }
    return false;
}

bool createBackBuffer() {
    backBuffer = create_bitmap(PICTURE_WIDTH, PICTURE_HEIGHT);
    return backBuffer != nullptr;
}

}  // namespace

int startUp(const char* dataPath, const DisplayChoice& display, PixelRect& place) {
    if (allegro_init() != 0) {
        // Without a display the library cannot start at all, and says nothing about it.
        std::fprintf(stderr, "vorlanth: could not open a display (is DISPLAY set?)\n");
        if (allegro_error[0]) std::fprintf(stderr, "%s\n", allegro_error);
        return 1;
    }
    installStopSignals();  // a stop while a message box is up closes the box
    install_timer();
    install_mouse();
    install_keyboard();
    watchKeyEvents();
    if (!installSound()) std::fprintf(stderr, "vorlanth: no sound device found, the game plays silent\n");

    if (set_gfx_mode(GFX_SAFE, 320, 200, 0, 0) != 0) {
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        tellPlayer(std::string("Unable to set any graphic mode\n") + allegro_error + "\n");
        return 1;
    }
    vsync();
    RGB grey = {52, 51, 49, 0};
    set_color(0, &grey);
    set_color(1, &black_palette[0]);
    gui_fg_color = 1;
    gui_bg_color = 0;

    const int depth = desktop_color_depth();
    if (depth != 0) set_color_depth(depth);
    if (!openScreen(display, place)) return 1;

    // Keep playing while the window is in the background.
    if (set_display_switch_mode(SWITCH_BACKGROUND) != 0) set_display_switch_mode(SWITCH_BACKAMNESIA);
    if (is_windowed_mode()) {
        show_mouse(screen);
        position_mouse(SCREEN_W + 10, SCREEN_H + 10);  // parked just outside the picture
    }
    set_volume(255, 255);

    installStopSignals();  // again: the library's set-up may have put its own back
    std::string message;
    if (loadFoundGameData(dataPath, message) != 0) {
        tellPlayer(message);
        return 2;
    }
    if (!createBackBuffer()) {
        tellPlayer("Unable to create the " + std::to_string(PICTURE_WIDTH) + "x" + std::to_string(PICTURE_HEIGHT) +
                   " back buffer\n");
        return 1;
    }
    return 0;
}

bool reopenScreen(const DisplayChoice& display, PixelRect& place) {
    PALETTE palette;
    get_palette(palette);  // a mode set puts the library's own palette in place
    show_mouse(nullptr);   // it is drawn on the screen that goes
    if (!openScreen(display, place)) return false;
    set_palette(palette);
    if (is_windowed_mode()) {
        show_mouse(screen);
        position_mouse(SCREEN_W + 10, SCREEN_H + 10);
    } else {
        show_mouse(nullptr);
    }
    return true;
}

int startUpHeadless(const char* dataPath, std::string& message) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        message = std::string("Unable to start the library\n") + allegro_error + "\n";
        return 1;
    }
    set_color_depth(32);
    if (loadFoundGameData(dataPath, message) != 0) return 2;
    if (!createBackBuffer()) {
        message = "Unable to create the back buffer\n";
        return 1;
    }
    return 0;
}
