#include "bench/scene.h"

#include <allegro.h>

#include <fstream>

#include "entities/picture_size.h"
#include "entities/rock.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "tools/replay/trace_writer.h"

namespace {

BITMAP* window = nullptr;

int countRocks(const World& world) {
    int rocks = 0;
    for (const ObjectRef& object : world.objects) rocks += object->kind == KIND_ROCK;
    return rocks;
}

}  // namespace

bool startBench(const char* dataPath, std::string& message) {
    if (startUpHeadless(dataPath, message) != 0) return false;
    window = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!window) {
        message = "no memory for the 800 x 600 picture\n";
        return false;
    }
    clear_bitmap(window);
    return true;
}

BITMAP* benchWindow() { return window; }

bool Scene::load(const SceneSetup& setup, const std::string& scenesDir, std::string& error) {
    setup_ = setup;
    const std::string path = scenesDir + "/" + setup.script;
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    if (!script_.parse(file, error)) {
        error = path + ": " + error;
        return false;
    }
    // The parts are timed one by one around the game's own calls, which leave out its
    // Backspace toggle; a window without Backspace or Escape makes that toggle a no-op.
    for (std::int64_t f = setup.firstFrame; f < setup.firstFrame + setup.window; ++f) {
        const FrameInput keys = script_.inputOf(f);
        if (keys.has(GameKey::BACKSPACE) || keys.has(GameKey::ESC)) {
            error = path + ": frame " + std::to_string(f) + " of the measured window holds Backspace or Escape";
            return false;
        }
    }
    for (std::int64_t f = 1; f < setup.firstFrame; ++f) {
        if (script_.inputOf(f).has(GameKey::ESC)) {
            error = path + ": Escape before the measured window would end the match";
            return false;
        }
    }
    sound_.calls.reserve(1024);
    return true;
}

void Scene::build(std::string* traceLine) {
    // Everything a match changes is put back as start-up leaves it, so the match plays
    // exactly as the first one of a process would.
    if (shown_) {
        resetMatch(*shown_);
    } else {
        shown_.emplace(startShownMatch());
    }
    // A script with a rounds header is a match of rounds, as in the replay tool.
    shown_->match.roundsToWin = script_.rounds();
    // The frames before the window are not measured and nobody sees them: the library
    // paints nothing into a back buffer whose clip rectangle is empty, and every frame
    // repaints the whole picture, so the window starts as it would in the game.
    set_clip_rect(backBuffer, 0, 0, -1, -1);
    std::vector<SpriteDrawn> sprites;
    const std::int64_t last = setup_.firstFrame - 1;
    for (next_ = 1; next_ <= last; ++next_) {
        sound_.calls.clear();
        const bool traced = traceLine && next_ == last;
        runFrame(*shown_, nextKeys(), FrameOutput{nullptr, false, &sound_, traced ? &sprites : nullptr});
        if (traced) {
            traceLine->clear();
            appendTraceLine(*traceLine, next_, shown_->match, sprites, sound_);
        }
    }
    set_clip_rect(backBuffer, 0, 0, backBuffer->w - 1, backBuffer->h - 1);
    sound_.calls.clear();
    // The big rock as the game builds it, at random places all over the world.
    World& world = shown_->match.world;
    for (int n = countRocks(world); n < setup_.rocks; ++n) world.addObject(splitRock(world, nullptr));
}
