// Plays a long match from seeded random key input through the game's own frame
// function, headless, and checks after every frame that every number of every object
// is finite; reports the largest object count and how resident memory moved.
//
//   vorlanth-soak DATAFILE FRAMES [SEED]

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "entities/explosion.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "world/world.h"

namespace {

constexpr int PLAYER_KEY_COUNT = 10;  // the first ten game keys: both players'

constexpr std::size_t MAX_OBJECTS = 2000;

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

bool allFinite(const CObject& o) {
    const double values[] = {o.x, o.y, o.vx, o.vy, o.fx, o.fy, o.mass, o.heading, o.radius, o.spin};
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    if (const auto* e = dynamic_cast<const Explosion*>(&o)) return std::isfinite(e->radiusMax);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATAFILE FRAMES [SEED]\n", argv[0]);
        return 2;
    }
    const long frames = std::atol(argv[2]);
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1u;

    std::string message;
    if (startUpHeadless(argv[1], message) != 0) {
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    ShownMatch shown = startShownMatch();
    SoundCallLog sound;
    sound.nextVoice = 0;  // a machine with sound: engine voices are allocated and reused
    const FrameOutput output{nullptr, false, &sound, nullptr};

    // Each key is held or released for spans of random length, independently.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> span(1, 120);
    std::bernoulli_distribution press(0.4);
    int nextChange[PLAYER_KEY_COUNT] = {};
    FrameInput keys;
    std::size_t maxObjects = 0;
    long residentAtTenth = 0, residentPeak = 0;

    for (long frame = 1; frame <= frames; ++frame) {
        for (int k = 0; k < PLAYER_KEY_COUNT; ++k) {
            if (--nextChange[k] <= 0) {
                keys.set(static_cast<GameKey>(k), press(random));
                nextChange[k] = span(random);
            }
        }
        // Backspace tapped now and then: held for a frame, then released.
        keys.set(GameKey::BACKSPACE, frame % 997 == 0);

        runFrame(shown, keys, output);
        sound.calls.clear();

        maxObjects = std::max(maxObjects, shown.match.world.objects.size());
        for (std::size_t i = 0; i < shown.match.world.objects.size(); ++i) {
            if (!allFinite(*shown.match.world.objects[i])) {
                std::fprintf(stderr, "frame %ld: object %zu (kind %d) holds a number that is not finite\n", frame, i,
                             shown.match.world.objects[i]->kind);
                return 1;
            }
        }
        // A new match once both ships are gone, so the whole run keeps fighting.
        if (shown.match.ship1.expired() && shown.match.ship2.expired()) resetMatch(shown);
        if (frame % 1000 == 0 || frame == frames / 10) {
            if (frame <= frames / 10) residentAtTenth = residentKiB();
            else residentPeak = std::max(residentPeak, residentKiB());
        }
    }
    std::printf("%ld frames, at most %zu objects at once, resident memory %ld KiB after a tenth, peak %ld KiB after\n",
                frames, maxObjects, residentAtTenth, residentPeak);
    // Shots and fragments pile up in a long fight (some five hundred at the most in a
    // million frames); thousands would mean something that should leave stays behind.
    if (maxObjects > MAX_OBJECTS) {
        std::fprintf(stderr, "the world held %zu objects at once, more than %zu\n", maxObjects, MAX_OBJECTS);
        return 1;
    }
    // Memory must stay flat once the match has warmed up. AddressSanitizer keeps freed
    // blocks aside for a while, so there resident memory says nothing about leaks; its
    // own leak check at exit does that job.
#ifndef __SANITIZE_ADDRESS__
    if (residentAtTenth > 0 && residentPeak > residentAtTenth + 8 * 1024) {
        std::fprintf(stderr, "resident memory grew by %ld KiB\n", residentPeak - residentAtTenth);
        return 1;
    }
#endif
    return 0;
}
END_OF_MAIN()
