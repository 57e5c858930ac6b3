#include "shell/menu_run.h"

#include <allegro.h>

#include <cstdio>
#include <string>
#include <vector>

#include "entities/picture_size.h"
#include "entities/starfield.h"
#include "present/menu_picture.h"
#include "present/picture_surface.h"
#include "present/sound_device.h"
#include "present/stars.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/menu_match.h"
#include "shell/menu_play.h"
#include "shell/menu_settings_file.h"
#include "shell/pad_reader.h"
#include "shell/startup.h"
#include "shell/stop_signals.h"
#include "shell/user_folders.h"
#include "world/world.h"

namespace {

constexpr const char* HELP =
    "Up Down: line   Left Right: value   Enter: choose   P: pause a match   Escape: quit";

void say(const std::string& line) { std::fprintf(stderr, "vorlanth: %s\n", line.c_str()); }

// The screen the menu and its matches are shown on, opened again when the Window line
// asks for another.
struct MenuScreen {
    DisplayChoice display;
    PixelRect place;
    PictureSurface surface;

    FrameOutput output(SoundDevice* sound) {
        return FrameOutput{surface.canvas(), true, sound, nullptr, needsEnlarging(place) ? &surface : nullptr};
    }

    // False when no screen could be had at all.
    bool show(const DisplayChoice& wanted) {
        if (wanted.scale == display.scale && wanted.fullscreen == display.fullscreen) return true;
        if (!reopenScreen(wanted, place)) {
            say("could not open the window asked for; back to the one before");
            if (!reopenScreen(display, place)) return false;
        } else {
            display = wanted;
        }
        return surface.open(screen, place);
    }
};

MenuPicture pictureOf(const MenuState& state, const std::string& message) {
    MenuPicture picture;
    for (int i = 0; i < MENU_LINE_COUNT; ++i) {
        const MenuLine line = static_cast<MenuLine>(i);
        picture.lines.push_back({lineLabel(line), lineValue(state.settings, line)});
    }
    picture.cursor = static_cast<int>(state.cursor);
    picture.typing = state.cursor == MenuLine::Address;
    picture.message = message;
    picture.help = HELP;
    return picture;
}

void save(const std::string& path, const MenuSettings& settings) {
    if (path.empty()) return;
    std::string error;
    if (!saveSettings(path, settings, error)) say("cannot save the settings: " + error);
}

// One picture of the menu: the stars as a match shows them, the lines over them.
void drawMenu(BITMAP* composed, World& sky, Starfield& stars, const ShownMatch& shown, const MenuPicture& picture) {
    stars.update(sky);
    clear_bitmap(backBuffer);
    drawStars(backBuffer, stars, shown.starShades);
    stretchPicture(composed);
    drawMenuPicture(composed, picture);
}

// The menu's frames until it is left: the keys pressed since the last, then its picture.
// Returns the exit status.
int menuLoop(const GameOptions& options, const std::string& settingsPath, MenuState& state, ShownMatch& shown,
             LibrarySound& sound, MenuScreen& menuScreen, BITMAP* composed, PadReader& pads) {
    // The menu's stars in a world of their own, which draws their random numbers and
    // nothing else.
    World sky;
    Starfield stars(sky);
    // The field full of stars from the first picture on, as a match shows it after a
    // while: one more star is lit every 33 updates.
    constexpr int ALL_LIT = STAR_COUNT * 33;
    for (int i = 0; i < ALL_LIT; ++i) stars.update(sky);
    std::string message;
    while (!stopRequested()) {
        while (keypressed()) {
            const int k = readkey();
            const MenuPress press = menuPressFor(k >> 8, k & 0xff, state.cursor == MenuLine::Address);
            switch (applyPress(state, press)) {
            case MenuAction::None:
                break;
            case MenuAction::Quit:
                return 0;
            case MenuAction::Play: {
                save(settingsPath, state.settings);
                GameOptions match;
                if (!menuMatchOptions(state.settings, options, match, message)) break;
                if (!menuScreen.show(DisplayChoice{match.match.scale, match.fullscreen})) return 1;
                message = playMenuMatch(match, shown, sound, menuScreen.output(&sound), pads);
                break;
            }
            case MenuAction::WatchLast:
                message = watchLastMatch(options, shown, menuScreen.output(&sound));
                break;
            }
        }
        drawMenu(composed, sky, stars, shown, pictureOf(state, message));
        vsync();
        const FrameOutput out = menuScreen.output(nullptr);
        acquire_bitmap(out.window);
        blit(composed, out.window, 0, 0, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
        release_bitmap(out.window);
        if (out.enlarged) out.enlarged->show();
    }
    return 0;
}

}  // namespace

int runMenu(const GameOptions& options) {
    const std::string folder = gameConfigFolder();
    const std::string settingsPath = folder.empty() ? folder : folder + "/settings";
    MenuSettings fromFile;
    std::vector<std::string> problems;
    if (settingsPath.empty()) {
        problems.push_back("neither XDG_CONFIG_HOME nor HOME names a folder: the settings are not kept");
    } else {
        loadSettings(settingsPath, fromFile, problems);
    }
    for (const std::string& p : problems) say(p);
    MenuState state;
    state.settings = startingSettings(fromFile, options);

    const DisplayChoice display{state.settings.scale, state.settings.fullscreen};
    PixelRect place;
    if (startUp(options.data.empty() ? nullptr : options.data.c_str(), display, place) != 0) return 1;
    PadReader pads;
    if (options.pads && pads.start() == 0) say("no gamepad found, the keyboard plays");
    installStopSignals();

    int status = 0;
    {
        ShownMatch shown = startShownMatch();
        LibrarySound sound;
        {
            MenuScreen menuScreen;
            menuScreen.display = display;
            menuScreen.place = place;
            BITMAP* composed = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
            if (!composed || !menuScreen.surface.open(screen, place)) {
                allegro_message("Unable to create the %dx%d picture\n", WINDOW_WIDTH, WINDOW_HEIGHT);
                return 1;
            }
            status = menuLoop(options, settingsPath, state, shown, sound, menuScreen, composed, pads);
            destroy_bitmap(composed);
        }
        save(settingsPath, state.settings);
        // The library goes before the world's objects, whose destruction calls nothing of it.
        allegro_exit();
    }
    return status;
}
