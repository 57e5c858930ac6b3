// vorlanth-replay: plays a match from a written key timeline without a window, prints
// the state of every frame as JSON Lines and saves pictures of chosen frames.
//
//   vorlanth-replay [--data PATH] [--frames N] [--trace PATH|-] [--snapshot F=PATH]... [--quiet] SCRIPT|-

#include <allegro.h>
#ifdef VORLANTH_HAVE_PNG
#include <loadpng.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "shell/key_script.h"
#include "tools/replay/replay_run.h"

namespace {

const char USAGE[] =
    "usage: vorlanth-replay [--data PATH] [--frames N] [--trace PATH|-] [--snapshot F=PATH]... [--quiet] "
    "SCRIPT|-\n";

struct Options {
    std::string data;  // empty: found as the game finds it
    bool framesGiven = false;
    std::int64_t frames = 0;
    std::string trace = "-";
    bool quiet = false;
    std::multimap<std::int64_t, std::string> snapshots;  // frame -> path
    std::string script;
};

int commandLineError(const std::string& text) {
    std::fprintf(stderr, "vorlanth-replay: %s\n%s", text.c_str(), USAGE);
    return 2;
}

bool parseWhole(const std::string& text, std::int64_t& value, bool positive) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return !positive || value > 0;
}

// 2 on a bad command line (message printed), 0 when options are good, -1 for --help.
int parseOptions(int argc, char** argv, Options& options) {
    bool scriptGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") return -1;
        if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--data") {
            if (!value(options.data)) return commandLineError("option --data needs a path");
        } else if (arg == "--trace") {
            if (!value(options.trace)) return commandLineError("option --trace needs a path or -");
        } else if (arg == "--frames") {
            std::string text;
            if (!value(text)) return commandLineError("option --frames needs a number");
            if (!parseWhole(text, options.frames, false)) {
                return commandLineError("--frames '" + text + "' is not a whole number");
            }
            options.framesGiven = true;
        } else if (arg == "--snapshot") {
            std::string text;
            if (!value(text)) return commandLineError("option --snapshot needs F=PATH");
            const std::size_t eq = text.find('=');
            std::int64_t frame = 0;
            if (eq == std::string::npos || eq + 1 == text.size() || !parseWhole(text.substr(0, eq), frame, true)) {
                return commandLineError("--snapshot '" + text + "' is not F=PATH with F a frame number from 1");
            }
            options.snapshots.emplace(frame, text.substr(eq + 1));
        } else if (arg.size() > 1 && arg[0] == '-') {
            return commandLineError("unknown option '" + arg + "'");
        } else {
            if (scriptGiven) return commandLineError("one script only, not also '" + arg + "'");
            options.script = arg;
            scriptGiven = true;
        }
    }
    if (!scriptGiven) return commandLineError("no script given");
    return 0;
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

bool saveSnapshot(BITMAP* picture, const std::string& path) {
    PALETTE palette;
    get_palette(palette);
#ifdef VORLANTH_HAVE_PNG
    if (endsWithPng(path)) {
        // A 32-bit bitmap would be written with its unused top byte as alpha, that is
        // fully transparent; 24 bits keep the picture as the window shows it.
        BITMAP* opaque = create_bitmap_ex(24, picture->w, picture->h);
        if (!opaque) return false;
        blit(picture, opaque, 0, 0, 0, 0, picture->w, picture->h);
        const bool saved = save_png(path.c_str(), opaque, palette) == 0;
        destroy_bitmap(opaque);
        return saved;
    }
#endif
    return save_bitmap(path.c_str(), picture, palette) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = parseOptions(argc, argv, options);
    if (parsed < 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (parsed != 0) return parsed;

#ifndef VORLANTH_HAVE_PNG
    for (const auto& snapshot : options.snapshots) {
        if (endsWithPng(snapshot.second)) {
            return commandLineError("this build saves no PNG; '" + snapshot.second + "' needs a .bmp name");
        }
    }
#endif

    KeyScript script;
    std::string error;
    if (options.script == "-") {
        if (!script.parse(std::cin, error, "-")) {
            std::fprintf(stderr, "vorlanth-replay: %s\n", error.c_str());
            return 2;
        }
    } else {
        std::ifstream file(options.script);
        if (!file) {
            std::fprintf(stderr, "vorlanth-replay: cannot read script '%s': %s\n", options.script.c_str(),
                         std::strerror(errno));
            return 2;
        }
        if (!script.parse(file, error, options.script)) {
            std::fprintf(stderr, "vorlanth-replay: %s\n", error.c_str());
            return 2;
        }
    }
    const std::int64_t lastFrame = options.framesGiven ? options.frames : script.frames();

    FILE* trace = nullptr;
    if (!options.quiet) {
        if (options.trace == "-") {
            trace = stdout;
        } else {
            trace = std::fopen(options.trace.c_str(), "wb");
            if (!trace) {
                std::fprintf(stderr, "vorlanth-replay: cannot write trace '%s': %s\n", options.trace.c_str(),
                             std::strerror(errno));
                return 2;
            }
        }
        static char buffer[1 << 16];
        std::setvbuf(trace, buffer, _IOFBF, sizeof buffer);
    }

    int status = 0;
    {
        ReplayRun run;
        std::string message;
        if (run.start(options.data.empty() ? nullptr : options.data.c_str(), message) != 0) {
            std::fputs(message.c_str(), stderr);
            if (trace && trace != stdout) std::fclose(trace);
            return 1;
        }

        std::string line;
        ScriptInput keys(script);
        playFrames(
            run, keys, lastFrame, [&](std::int64_t frame) { return options.snapshots.count(frame) > 0; },
            [&](std::int64_t frame) {
                const auto wanted = options.snapshots.equal_range(frame);
                if (wanted.first != wanted.second && !run.window()) {
                    std::fprintf(stderr, "vorlanth-replay: no memory for the 800 x 600 picture\n");
                    status = 1;
                    return false;
                }
                for (auto it = wanted.first; it != wanted.second; ++it) {
                    if (!saveSnapshot(run.window(), it->second)) {
                        std::fprintf(stderr, "vorlanth-replay: cannot save frame %lld to '%s'\n",
                                     static_cast<long long>(frame), it->second.c_str());
                        status = 1;
                    }
                }
                if (trace) {
                    line.clear();
                    run.appendTrace(line);
                    std::fwrite(line.data(), 1, line.size(), trace);
                }
                return true;
            });
        for (auto it = options.snapshots.upper_bound(run.framesRun()); it != options.snapshots.end(); ++it) {
            std::fprintf(stderr, "vorlanth-replay: the run ended after frame %lld; frame %lld for '%s' was not reached\n",
                         static_cast<long long>(run.framesRun()), static_cast<long long>(it->first),
                         it->second.c_str());
        }
    }
    if (trace) {
        if (std::fflush(trace) != 0 || std::ferror(trace)) {
            std::fprintf(stderr, "vorlanth-replay: writing the trace failed\n");
            status = 1;
        }
        if (trace != stdout) std::fclose(trace);
    }
    return status;
}
END_OF_MAIN()
