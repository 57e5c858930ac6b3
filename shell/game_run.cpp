#include "shell/game_run.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "present/picture_surface.h"
#include "present/sound_device.h"
#include "shell/data_path.h"
#include "shell/frame.h"
#include "shell/frame_loop.h"
#include "shell/game_inputs.h"
#include "shell/key_recorder.h"
#include "shell/net_match.h"
#include "shell/net_watch.h"
#include "shell/net_setup.h"
#include "shell/output_safety.h"
#include "shell/player_message.h"
#include "shell/startup.h"
#include "shell/stop_signals.h"
#include "shell/menu_run.h"
#include "shell/watch_control.h"
#include "shell/watch_loop.h"

namespace {

constexpr const char* PROGRAM = "vorlanth";

// Every file the game reads: the recording may be none of them.
std::vector<NamedPath> readFiles(const GameOptions& options) {
    std::vector<NamedPath> files;
    for (const std::string& place : gameDataPlaces(options.data.empty() ? nullptr : options.data.c_str())) {
        files.push_back({"the data file", place});
    }
    if (!options.watch.empty()) files.push_back({"the watched script", options.watch});
    return files;
}

// What may be refused before the library starts: an output over an input, a bad
// script, rounds other than the watched script's, a recording that cannot be written.
// Empty when all is well; rounds is then what the match plays to (0: no rounds).
std::string refusal(const GameOptions& options, KeyScript& watched, int& rounds) {
    std::string message;
    if (!options.match.record.empty()) {
        message = outputOverInput(PROGRAM, {{"--record", options.match.record}}, readFiles(options));
        if (!message.empty()) return message;
    }
    if (!options.watch.empty() && !loadKeyScript(PROGRAM, "--watch", options.watch, watched, message)) return message;
    if (!matchRounds(PROGRAM, options.match.rounds, options.watch.empty() ? nullptr : &watched, rounds, message)) {
        return message;
    }
    const std::string why = options.match.record.empty() ? "" : cannotWrite(options.match.record);
    if (!why.empty()) {
        return optionError(PROGRAM, "--record",
                           "cannot write the recording " + quoted(options.match.record, PATH_EXCERPT_LENGTH) + ": " +
                               why);
    }
    return std::string();
}

// The recording, made only once the game has started, so that a start that fails
// leaves no file behind; a match of rounds carries them. False with message set when
// it cannot be written after all.
bool startRecording(const GameOptions& options, int rounds, KeyRecorder& recorder, std::string& message) {
    if (options.match.record.empty()) return true;
    const std::string comment = recordingComment(PROGRAM, describeGameMatch(options));
    if (recorder.open(options.match.record, comment, message, rounds)) return true;
    message = optionError(PROGRAM, "--record", message);
    return false;
}

}  // namespace

int runGame(const GameOptions& options) {
    if (options.menu) return runMenu(options);
    KeyScript watched;
    KeyRecorder recorder;
    int rounds = 0;
    const std::string refused = refusal(options, watched, rounds);
    if (!refused.empty()) {
        std::fprintf(stderr, "%s\n", refused.c_str());
        return BAD_COMMAND_LINE_STATUS;
    }

    PixelRect place;
    const DisplayChoice display{options.match.scale, options.fullscreen};
    if (startUp(options.data.empty() ? nullptr : options.data.c_str(), display, place) != 0) return 1;
    std::string unrecorded;
    // A spectator's recording waits for the host's rounds.
    if (options.spectateHost.empty() && !startRecording(options, rounds, recorder, unrecorded)) {
        std::fprintf(stderr, "%s\n", unrecorded.c_str());
        return BAD_COMMAND_LINE_STATUS;
    }
    PadReader pads;
    if (options.pads && pads.start() == 0) std::fprintf(stderr, "vorlanth: no gamepad found, the keyboard plays\n");
    installStopSignals();  // after the library's start-up, which installs handlers of its own

    int status = 0;
    {
        ShownMatch shown = startShownMatch();
        shown.match.roundsToWin = rounds;
        LibrarySound sound;
        {
            PictureSurface surface;
            if (!surface.open(screen, place)) {
                tellPlayer("Unable to create the " + std::to_string(WINDOW_WIDTH) + "x" + std::to_string(WINDOW_HEIGHT) +
                           " picture\n");
                return 1;
            }
            const FrameOutput output{surface.canvas(), true, &sound, nullptr,
                                     needsEnlarging(place) ? &surface : nullptr};
            GameSources sources;
            sources.watched = &watched;
            sources.pads = &pads;
            InputSource& input = chooseGameInput(options, shown.match.world, sources);
            std::optional<WatchControl> viewer;
            if (!options.watch.empty()) viewer.emplace();
            // A match played runs until Escape: no last frame.
            const std::int64_t lastFrame = viewer ? watched.frames() : std::numeric_limits<std::int64_t>::max();
            if (!options.spectateHost.empty()) {
                status = watchNetworkMatch(options, shown, output, recorder);
            } else if (networkMatch(options.match)) {
                status = playNetworkMatch(options, shown, input, output, recorder);
            } else {
                runFrameLoop(input, lastFrame, [&](std::int64_t frame, const FrameInput& keys) {
                    if (viewer && !viewerLetsPlay(*viewer, sources.keyboard, frame)) return false;
                    recorder.add(keys);
                    runFrame(shown, keys, output);
                    return !stopRequested() && !matchOver(shown.match.rounds);
                });
                if (rounds > 0) std::fprintf(stderr, "%s\n", resultLine(shown.match.rounds).c_str());
            }
        }
        // A match that failed before its first frame (the network) leaves no recording.
        if (status != 0 && recorder.frames() == 0) recorder.discard();
        std::string failure;
        if (!recorder.close(failure)) {
            std::fprintf(stderr, "vorlanth: %s\n", failure.c_str());
            status = 1;
        }
        // The library goes before the world's objects, whose destruction calls nothing of it.
        allegro_exit();
    }
    return status;
}
