// vorlanth-arena-match: one match, headless, through the game's own frame function,
// each side flown by a pilot of the arena; prints the result as one JSON line.
//
//   vorlanth-arena-match [--data PATH] --p1 PILOT --p2 PILOT [--seed N] [--frames N]
//                        [--trace-hash] [--trace FILE] [--record FILE]
//
// --record writes the keys both sides held as a key script; the replay tool plays it
// back to the trace that --trace writes, since the pilots only ever hold keys.
//
// A side wins when the other's ship has left the world while its own is still in it;
// a match that reaches the last frame with both ships is a draw.

#include <allegro.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "tools/arena/frame_keys.h"
#include "tools/arena/pilots.h"
#include "tools/replay/replay_run.h"
#include "world/world.h"

namespace {

const char USAGE[] =
    "usage: vorlanth-arena-match [--data PATH] --p1 PILOT --p2 PILOT [--seed N] [--frames N] [--trace-hash] "
    "[--trace FILE] [--record FILE]\n"
    "  PILOT: idle, random, easy, normal, hard or script:PATH\n";

/// Three minutes at 70 frames a second.
constexpr std::int64_t MATCH_FRAMES = 12600;

struct Options {
    std::string data = "vorlanth.dat";
    std::string pilot1, pilot2;
    std::uint64_t seed = 1;
    std::int64_t frames = MATCH_FRAMES;
    bool traceHash = false;
    std::string trace;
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
        } else if (arg == "--trace") {
            if (!value(o.trace)) return usageError("--trace needs a path");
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

/// Writes frame inputs as a key script, one line per run of equal inputs.
class ScriptRecorder {
public:
    explicit ScriptRecorder(std::ofstream& out) : out_(out) {}
    void add(const FrameInput& input) {
        if (count_ > 0 && input == last_) {
            ++count_;
            return;
        }
        flush();
        last_ = input;
        count_ = 1;
    }
    void flush() {
        if (count_ == 0) return;
        static const char* const NAMES[GAME_KEY_COUNT] = {"W",    "S",     "A",     "D",         "H",   "UP",
                                                          "DOWN", "LEFT",  "RIGHT", "SPACE", "BACKSPACE", "ESC"};
        out_ << count_;
        for (int k = 0; k < GAME_KEY_COUNT; ++k) {
            if (last_.has(static_cast<GameKey>(k))) out_ << ' ' << NAMES[k];
        }
        out_ << '\n';
        count_ = 0;
    }

private:
    std::ofstream& out_;
    FrameInput last_;
    std::int64_t count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int bad = parseOptions(argc, argv, o)) return bad;

    std::string error;
    std::unique_ptr<Pilot> pilot1 = makePilot(o.pilot1, 1, o.seed, error);
    if (!pilot1) return usageError(error);
    std::unique_ptr<Pilot> pilot2 = makePilot(o.pilot2, 2, o.seed, error);
    if (!pilot2) return usageError(error);

    std::ofstream recordFile;
    if (!o.record.empty()) {
        recordFile.open(o.record);
        if (!recordFile) return usageError("cannot write '" + o.record + "'");
        recordFile << "# vorlanth-arena-match --p1 " << o.pilot1 << " --p2 " << o.pilot2 << " --seed " << o.seed
                   << "\n";
    }
    ScriptRecorder recorder(recordFile);
    std::ofstream traceFile;
    if (!o.trace.empty()) {
        traceFile.open(o.trace, std::ios::binary);
        if (!traceFile) return usageError("cannot write '" + o.trace + "'");
    }

    ReplayRun run;
    std::string message;
    if (run.start(o.data.c_str(), message) != 0) {
        std::fputs(message.c_str(), stderr);
        return 1;
    }

    std::uint64_t hash = 0xCBF29CE484222325ull;
    std::string line;
    int winner = 0;
    double decideNs[2] = {0, 0};  // time each pilot took to choose its keys
    std::int64_t frame = 1;
    for (; frame <= o.frames; ++frame) {
        // Both pilots look at the field as the last frame left it, before either key is held.
        FrameInput input;
        const auto t0 = std::chrono::steady_clock::now();
        input.setPlayer(1, pilot1->keys(theWorld, frame));
        const auto t1 = std::chrono::steady_clock::now();
        input.setPlayer(2, pilot2->keys(theWorld, frame));
        const auto t2 = std::chrono::steady_clock::now();
        decideNs[0] += std::chrono::duration<double, std::nano>(t1 - t0).count();
        decideNs[1] += std::chrono::duration<double, std::nano>(t2 - t1).count();
        holdFrameInput(input);
        if (!o.record.empty()) recorder.add(input);
        run.runFrame(false);
        if (o.traceHash || !o.trace.empty()) {
            line.clear();
            run.appendTrace(line);
            hashInto(hash, line);
            if (!o.trace.empty()) traceFile << line;
        }
        const bool gone1 = run.session().match.ship1.expired();
        const bool gone2 = run.session().match.ship2.expired();
        if (gone1 || gone2) {
            winner = gone1 && gone2 ? 0 : gone1 ? 2 : 1;
            break;
        }
    }
    const std::int64_t played = frame > o.frames ? o.frames : frame;
    if (!o.record.empty()) {
        recorder.flush();
        if (!recordFile.flush()) {
            std::fprintf(stderr, "vorlanth-arena-match: writing '%s' failed\n", o.record.c_str());
            return 1;
        }
    }
    if (!o.trace.empty() && !traceFile.flush()) {
        std::fprintf(stderr, "vorlanth-arena-match: writing '%s' failed\n", o.trace.c_str());
        return 1;
    }

    auto hpOf = [](const std::weak_ptr<Ship>& s) {
        const std::shared_ptr<Ship> ship = s.lock();
        return ship ? ship->hp : 0;
    };
    std::printf("{\"p1\":\"%s\",\"p2\":\"%s\",\"seed\":%llu,\"winner\":%d,\"frames\":%lld,\"hp1\":%d,\"hp2\":%d",
                o.pilot1.c_str(), o.pilot2.c_str(), static_cast<unsigned long long>(o.seed), winner,
                static_cast<long long>(played), hpOf(run.session().match.ship1), hpOf(run.session().match.ship2));
    if (o.traceHash) std::printf(",\"trace\":\"%016llx\"", static_cast<unsigned long long>(hash));
    std::printf(",\"keys_ns1\":%.0f,\"keys_ns2\":%.0f", decideNs[0] / played, decideNs[1] / played);
    std::printf("}\n");
    return 0;
}
END_OF_MAIN()
