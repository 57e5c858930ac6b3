// vorlanth-replay: plays a match from a written key timeline without a window, prints
// the state of every frame as JSON Lines and saves pictures of chosen frames.
//
//   vorlanth-replay [OPTIONS] SCRIPT|-      (vorlanth-replay --help lists the options)

#include <allegro.h>
#ifdef VORLANTH_HAVE_PNG
#include <loadpng.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "shell/data_path.h"
#include "shell/frame_loop.h"
#include "shell/key_recorder.h"
#include "shell/key_script.h"
#include "shell/output_safety.h"
#include "shell/net_setup.h"
#include "tools/replay/live_script.h"
#include "tools/replay/net_replay.h"
#include "tools/replay/net_spectate.h"
#include "tools/replay/replay_inputs.h"
#include "tools/replay/replay_options.h"
#include "tools/replay/replay_run.h"

namespace {

constexpr const char* PROGRAM = "vorlanth-replay";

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

std::string named(const std::string& path) { return quoted(path, PATH_EXCERPT_LENGTH); }

// Every file the run would write, and every file it reads.
std::vector<NamedPath> writtenFiles(const ReplayOptions& options) {
    std::vector<NamedPath> files;
    if (!options.quiet) files.push_back({"--trace", options.trace});
    if (!options.match.record.empty()) files.push_back({"--record", options.match.record});
    for (const auto& snapshot : options.snapshots) files.push_back({"--snapshot", snapshot.second});
    return files;
}

std::vector<NamedPath> readFiles(const ReplayOptions& options) {
    std::vector<NamedPath> files;
    for (const std::string& place : gameDataPlaces(options.data.empty() ? nullptr : options.data.c_str())) {
        files.push_back({"the data file", place});
    }
    files.push_back({"the script", options.script});
    return files;
}

// What is refused before anything is loaded or written: a picture this build cannot
// save, an output over an input, a bad script, rounds other than the script's. Empty
// when all is well; rounds is then what the match plays to (0: no rounds).
std::string refusal(const ReplayOptions& options, KeyScript& script, int& rounds) {
    std::string message;
#ifndef VORLANTH_HAVE_PNG
    for (const auto& snapshot : options.snapshots) {
        if (endsWithPng(snapshot.second)) {
            return optionError(PROGRAM, "--snapshot", "this build saves no PNG; " + named(snapshot.second) +
                                                          " needs a .bmp name");
        }
    }
#endif
    message = outputOverInput(PROGRAM, writtenFiles(options), readFiles(options));
    if (!message.empty()) return message;
    // A live script is read only as the frames come: its header is not seen beforehand.
    if (!options.live && !loadKeyScript(PROGRAM, nullptr, options.script, script, message)) return message;
    if (!matchRounds(PROGRAM, options.match.rounds, options.live ? nullptr : &script, rounds, message)) return message;
    // Nothing is made yet: the outputs are opened once the run has started.
    for (const NamedPath& output : writtenFiles(options)) {
        const std::string why = cannotWrite(output.path);
        const char* what = output.what == "--record" ? "the recording " : "";
        if (!why.empty()) {
            return optionError(PROGRAM, output.what, "cannot write " + (what + named(output.path)) + ": " + why);
        }
    }
    return "";
}

// The trace's stream: standard output, a file, or none with --quiet. False with message
// set when the file cannot be written.
bool openTrace(const ReplayOptions& options, std::FILE*& trace, std::string& message) {
    trace = nullptr;
    if (options.quiet) return true;
    trace = options.trace == "-" ? stdout : std::fopen(options.trace.c_str(), "wb");
    if (!trace) {
        message = optionError(PROGRAM, "--trace", "cannot write " + named(options.trace) + ": " + std::strerror(errno));
        return false;
    }
    static char buffer[1 << 16];
    std::setvbuf(trace, buffer, _IOFBF, sizeof buffer);
    return true;
}

int runReplay(const ReplayOptions& options) {
    KeyScript script;
    int rounds = 0;
    std::string message = refusal(options, script, rounds);
    if (!message.empty()) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return BAD_COMMAND_LINE_STATUS;
    }
    const std::int64_t lastFrame =
        options.framesGiven ? options.frames : options.live ? MAX_FRAME_NUMBER : script.frames();
    std::ifstream liveFile;
    if (options.live && options.script != "-") {
        liveFile.open(options.script, std::ios::binary);
        if (!liveFile) {
            std::fprintf(stderr, "%s: cannot read script %s: %s (see %s --help)\n", PROGRAM, named(options.script).c_str(),
                         std::strerror(errno), PROGRAM);
            return BAD_COMMAND_LINE_STATUS;
        }
    }

    KeyRecorder recorder;
    std::FILE* trace = nullptr;
    int status = 0;
    std::int64_t played = 0;
    {
        ReplayRun run;
        if (run.start(options.data.empty() ? nullptr : options.data.c_str(), message, options.match.scale, rounds) !=
            0) {
            std::fputs(message.c_str(), stderr);
            return 1;
        }
        // The outputs, only now that the run can start.
        message.clear();
        if (!options.match.record.empty()) {
            const std::string comment = recordingComment(PROGRAM, describeReplayMatch(options));
            if (!recorder.open(options.match.record, comment, message, rounds)) {
                message = optionError(PROGRAM, "--record", message);
            }
        }
        if (message.empty()) openTrace(options, trace, message);
        if (!message.empty()) {
            std::fprintf(stderr, "%s\n", message.c_str());
            if (trace && trace != stdout) std::fclose(trace);
            return BAD_COMMAND_LINE_STATUS;
        }

        LiveScriptInput live(options.script == "-" ? std::cin : liveFile);
        ReplaySources sources;
        sources.script = &script;
        if (options.live) sources.live = &live;
        InputSource& input = chooseReplayInput(options, run.shown().match.world, sources);
        const auto wants = [&](std::int64_t frame) { return options.snapshots.count(frame) != 0; };
        // A frame played for good: its pictures saved, its trace line written. False when
        // a picture was asked for and there was no memory for it.
        const auto keep = [&](std::int64_t frame, BITMAP* picture, const std::string& line) {
            if (wants(frame) && !picture) {
                std::fprintf(stderr, "%s: no memory for the picture of frame %lld\n", PROGRAM,
                             static_cast<long long>(frame));
                status = 1;
                return false;
            }
            const auto wanted = options.snapshots.equal_range(frame);
            for (auto it = wanted.first; it != wanted.second; ++it) {
                if (!saveSnapshot(picture, it->second)) {
                    std::fprintf(stderr, "%s: cannot save frame %lld to %s\n", PROGRAM, static_cast<long long>(frame),
                                 named(it->second).c_str());
                    status = 1;
                }
            }
            if (trace) std::fwrite(line.data(), 1, line.size(), trace);
            // Whoever writes the script waits for this line before it writes the next.
            if (trace && options.live) std::fflush(trace);
            return true;
        };
        if (networkMatch(options.match)) {
            const NetReplayPlan plan{lastFrame, trace != nullptr, wants,
                                     [&](std::int64_t frame, const FrameInput& keys, const std::string& line,
                                         BITMAP* picture) {
                                         recorder.add(keys);
                                         keep(frame, picture, line);
                                     }};
            // The rounds of the script's header count as if given.
            ReplayOptions withRounds = options;
            withRounds.match.rounds = rounds;
            const int ended = playNetworkReplay(withRounds, input, run, plan, played);
            if (ended != 0) status = ended;
        } else {
            std::string line;
            played = runFrameLoop(input, lastFrame, [&](std::int64_t frame, const FrameInput& keys) {
                // A live script that has ended, or gone bad, plays no further frame; past
                // its end --frames holds no keys, as for any script.
                if (options.live && (!live.error().empty() || (live.ended() && !options.framesGiven))) {
                    return false;
                }
                recorder.add(keys);
                run.playFrame(keys, wants(frame));
                line.clear();
                if (trace) run.appendTrace(line);
                return keep(frame, run.window(), line) && !matchOver(run.shown().match.rounds);
            });
            // A frame the live script did not reach was not played.
            if (options.live && played > run.framesRun()) played = run.framesRun();
            if (!live.error().empty()) {
                std::fprintf(stderr, "%s: %s (see %s --help)\n", PROGRAM, live.error().c_str(), PROGRAM);
                status = BAD_COMMAND_LINE_STATUS;
            }
            if (rounds > 0) std::fprintf(stderr, "%s\n", resultLine(run.shown().match.rounds).c_str());
        }
        // A picture asked for and never made is a failure, not a quiet omission.
        for (auto it = options.snapshots.upper_bound(played); it != options.snapshots.end(); ++it) {
            std::fprintf(stderr, "%s: the run ended after frame %lld; frame %lld for %s was not reached\n", PROGRAM,
                         static_cast<long long>(played), static_cast<long long>(it->first),
                         named(it->second).c_str());
            status = 1;
        }
    }
    // A run that failed before its first frame (the network) leaves no output behind.
    if (status != 0 && played == 0) {
        recorder.discard();
        if (trace && trace != stdout) {
            std::fclose(trace);
            std::remove(options.trace.c_str());
            trace = nullptr;
        }
    }
    if (trace) {
        if (std::fflush(trace) != 0 || std::ferror(trace)) {
            std::fprintf(stderr, "%s: writing the trace failed\n", PROGRAM);
            status = 1;
        }
        if (trace != stdout) std::fclose(trace);
    }
    if (!recorder.close(message)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    std::string error;
    const CommandAction action = parseReplayOptions(argc, argv, options, error);
    const int finished = finishCommandLine(action, REPLAY_USAGE, error, stdout, stderr);
    if (finished >= 0) return finished;
    if (!options.spectateHost.empty()) return spectateNetworkMatch(options);
    return runReplay(options);
}
END_OF_MAIN()
