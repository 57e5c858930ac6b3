// vorlanth-arena-match: one match, headless, through the game's own frame function,
// each side flown by a pilot of the arena; prints the result as one JSON line.
//
//   vorlanth-arena-match [--data PATH] --p1 PILOT --p2 PILOT [--seed N] [--frames N]
//                        [--trace-hash] [--record FILE]
//
// --record writes the keys both sides held as a key script; the replay tool plays it
// back to the same match, since the pilots only ever hold keys.
//
// A side wins when the other's ship has left the world while its own is still in it;
// a match that reaches the last frame with both ships is a draw.

#include <allegro.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "shell/frame_loop.h"
#include "shell/key_recorder.h"
#include "tools/arena/key_habits.h"
#include "tools/arena/own_fire.h"
#include "tools/arena/pilots.h"
#include "tools/replay/replay_run.h"
#include "world/split_input.h"
#include "world/world.h"

namespace {

const char USAGE[] =
    "usage: vorlanth-arena-match [--data PATH] --p1 PILOT --p2 PILOT [--seed N] [--frames N] [--trace-hash] "
    "[--record FILE]\n"
    "  PILOT: idle, random, newbie, easy, normal, hard or script:PATH\n";

/// Three minutes at 70 frames a second.
constexpr std::int64_t MATCH_FRAMES = 12600;

struct Options {
    std::string data = "vorlanth.dat";
    std::string pilot1, pilot2;
    std::uint64_t seed = 1;
    std::int64_t frames = MATCH_FRAMES;
    bool traceHash = false;
    std::string record;
};

int usageError(const std::string& text) {
    std::fprintf(stderr, "vorlanth-arena-match: %s\n%s", text.c_str(), USAGE);
    return 2;
}

bool parseCount(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        std::uint64_t n = 0;
        if (arg == "--data") {
            if (!value(o.data)) return usageError("--data needs a path");
        } else if (arg == "--p1") {
            if (!value(o.pilot1)) return usageError("--p1 needs a pilot");
        } else if (arg == "--p2") {
            if (!value(o.pilot2)) return usageError("--p2 needs a pilot");
        } else if (arg == "--seed") {
            if (!value(text) || !parseCount(text, o.seed)) return usageError("--seed needs a whole number");
        } else if (arg == "--frames") {
            if (!value(text) || !parseCount(text, n) || n == 0) return usageError("--frames needs a number from 1");
            o.frames = static_cast<std::int64_t>(n);
        } else if (arg == "--trace-hash") {
            o.traceHash = true;
        } else if (arg == "--record") {
            if (!value(o.record)) return usageError("--record needs a path");
        } else {
            return usageError("unknown option '" + arg + "'");
        }
    }
    if (o.pilot1.empty() || o.pilot2.empty()) return usageError("both --p1 and --p2 are needed");
    return 0;
}

/// 64-bit FNV-1a, over the trace as the replay tool would print it.
void hashInto(std::uint64_t& h, const std::string& bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
}

/// A source that also counts the time its answers take and how its player's keys move.
class TimedSource : public InputSource {
public:
    TimedSource(InputSource& inner, int player) : inner_(inner), player_(player) {}
    FrameInput next(std::int64_t frame) override {
        const auto start = std::chrono::steady_clock::now();
        const FrameInput input = inner_.next(frame);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        habits.add(input.player(player_));
        return input;
    }
    double ns = 0;  ///< all answers so far, nanoseconds
    KeyHabits habits;

private:
    InputSource& inner_;
    int player_;
};

/// Contacts leave the bodies just touching; a little more allows for a second blow.
constexpr double TOUCH_SLACK = 1.0;

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int bad = parseOptions(argc, argv, o)) return bad;

    ReplayRun run;
    std::string message;
    if (run.start(o.data.c_str(), message) != 0) {
        std::fputs(message.c_str(), stderr);
        return 1;
    }

    std::string error;
    std::unique_ptr<InputSource> pilot1 = makePilot(o.pilot1, run.shown().match.world, 1, o.seed, error);
    if (!pilot1) return usageError(error);
    std::unique_ptr<InputSource> pilot2 = makePilot(o.pilot2, run.shown().match.world, 2, o.seed, error);
    if (!pilot2) return usageError(error);
    KeyRecorder recorder;
    if (!o.record.empty()) {
        const std::string comment =
            "vorlanth-arena-match --p1 " + o.pilot1 + " --p2 " + o.pilot2 + " --seed " + std::to_string(o.seed);
        if (!recorder.open(o.record, comment, error)) return usageError(error);
    }

    // Both pilots look at the field as the last frame left it, before either key is held;
    // nobody presses Backspace or Escape.
    TimedSource timed1(*pilot1, 1), timed2(*pilot2, 2);
    struct NoKeys : InputSource {
        FrameInput next(std::int64_t) override { return {}; }
    } machine;
    SplitInput sides(timed1, timed2, machine);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    std::string line;
    int winner = 0;
    double ownFire[2] = {0, 0};
    std::vector<const CObject*> bodies;
    const std::int64_t played = runFrameLoop(sides, o.frames, [&](std::int64_t, const FrameInput& keys) {
        recorder.add(keys);
        const std::weak_ptr<Ship>* ships[2] = {&run.shown().match.ship1, &run.shown().match.ship2};
        int hpBefore[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            if (const auto ship = ships[i]->lock()) hpBefore[i] = ship->hp;
        }
        run.playFrame(keys);
        bodies.clear();
        for (const ObjectRef& object : run.shown().match.world.objects) bodies.push_back(object.get());
        for (int i = 0; i < 2; ++i) {
            const auto ship = ships[i]->lock();
            if (!ship || ship->hp >= hpBefore[i]) continue;
            ownFire[i] += ownFireShare(hpBefore[i] - ship->hp, ship->mass, touchingBodies(*ship, bodies, TOUCH_SLACK));
        }
        if (o.traceHash) {
            line.clear();
            run.appendTrace(line);
            hashInto(hash, line);
        }
        const bool gone1 = run.shown().match.ship1.expired();
        const bool gone2 = run.shown().match.ship2.expired();
        if (gone1 || gone2) winner = gone1 && gone2 ? 0 : gone1 ? 2 : 1;
        return !(gone1 || gone2);
    });
    if (!recorder.close(error)) {
        std::fprintf(stderr, "vorlanth-arena-match: %s\n", error.c_str());
        return 1;
    }

    auto hpOf = [](const std::weak_ptr<Ship>& s) {
        const std::shared_ptr<Ship> ship = s.lock();
        return ship ? ship->hp : 0;
    };
    std::printf("{\"p1\":\"%s\",\"p2\":\"%s\",\"seed\":%llu,\"winner\":%d,\"frames\":%lld,\"hp1\":%d,\"hp2\":%d",
                o.pilot1.c_str(), o.pilot2.c_str(), static_cast<unsigned long long>(o.seed), winner,
                static_cast<long long>(played), hpOf(run.shown().match.ship1), hpOf(run.shown().match.ship2));
    if (o.traceHash) std::printf(",\"trace\":\"%016llx\"", static_cast<unsigned long long>(hash));
    std::printf(",\"keys_ns1\":%.0f,\"keys_ns2\":%.0f", timed1.ns / played, timed2.ns / played);
    TimedSource* timed[2] = {&timed1, &timed2};
    for (int i = 0; i < 2; ++i) {
        KeyHabits& h = timed[i]->habits;
        h.finish();
        std::printf(",\"changes%d\":%lld,\"presses%d\":%lld,\"short%d\":%lld,\"own_fire%d\":%.1f", i + 1,
                    static_cast<long long>(h.changes), i + 1, static_cast<long long>(h.presses), i + 1,
                    static_cast<long long>(h.shortPresses), i + 1, ownFire[i]);
    }
    std::printf("}\n");
    return 0;
}
END_OF_MAIN()
