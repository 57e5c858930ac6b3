#include "shell/menu_play.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <limits>

#include "present/audio_cues.h"
#include "present/menu_picture.h"
#include "present/picture_surface.h"
#include "present/sound_device.h"
#include "shell/frame_loop.h"
#include "shell/game_inputs.h"
#include "shell/key_recorder.h"
#include "shell/key_script.h"
#include "shell/keyboard_input.h"
#include "shell/net_match.h"
#include "shell/net_setup.h"
#include "shell/pause_control.h"
#include "shell/recordings_folder.h"
#include "match/round_rules.h"
#include "shell/stop_signals.h"
#include "shell/watch_loop.h"

namespace {

constexpr const char* PROGRAM = "vorlanth";

void say(const std::string& line) { std::fprintf(stderr, "vorlanth: %s\n", line.c_str()); }

// The key that chose the match (Space and H fire) is let go before the first frame, and
// the presses the match made are not read by the menu after it.
template <typename Held>
void waitForRelease(Held held) {
    while (held() && !stopRequested()) vsync();
    clear_keybuf();
    forgetKeyTaps();
}

bool escapeHeld() { return KeyboardInput().next(0).has(GameKey::ESC); }

// Opens the recording of the match about to start; the path, or empty when the match
// goes unrecorded.
std::string startRecording(const GameOptions& options, KeyRecorder& recorder) {
    const std::string folder = recordingsFolderPath();
    std::string error;
    std::string path;
    if (folder.empty()) {
        error = "neither XDG_DATA_HOME nor HOME names a folder";
    } else {
        path = reserveRecording(folder, error);
    }
    const std::string comment = recordingComment(PROGRAM, describeGameMatch(options));
    if (!path.empty() && !recorder.open(path, comment, error, options.match.rounds)) {
        std::remove(path.c_str());
        path.clear();
    }
    if (path.empty()) {
        say("cannot record into the recordings folder (" + error + "); the match is played unrecorded");
        return path;
    }
    pruneRecordings(folder);
    return path;
}

// Holds the match while it is paused, "paused" over its last picture and the engines
// silent; false once Escape or a stop signal ends it.
bool pauseLetsPlay(PauseControl& pause, const FrameOutput& output) {
    bool shown = false;
    for (;;) {
        if (stopRequested()) return false;
        // The keyboard is asked for Escape only while paused: asking it takes the keys
        // tapped since the frame's own look, which the next frame is owed.
        const bool escape = pause.paused() && escapeHeld();
        switch (pause.next(pauseKeyHeld(), escape)) {
        case PauseStep::Play:
            return true;
        case PauseStep::Quit:
            return false;
        case PauseStep::Hold:
            if (!shown) {
                if (output.sound) muteEngineVoices(*output.sound);
                acquire_bitmap(output.window);
                drawPausedText(output.window);
                release_bitmap(output.window);
                if (output.enlarged) output.enlarged->show();
                shown = true;
            }
            vsync();
            break;
        }
    }
}

}  // namespace

std::string playMenuMatch(const GameOptions& options, ShownMatch& shown, LibrarySound& sound,
                          const FrameOutput& output, PadReader& pads) {
    resetMatch(shown);
    shown.match.roundsToWin = options.match.rounds;
    KeyRecorder recorder;
    const std::string recording = startRecording(options, recorder);
    GameSources sources;
    sources.pads = &pads;
    InputSource& input = chooseGameInput(options, shown.match.world, sources);
    waitForRelease(chooseKeyHeld);

    std::string message;
    if (networkMatch(options.match)) {
        playNetworkMatch(options, shown, input, output, recorder, &message);
    } else {
        PauseControl pause;
        const std::int64_t untilEscape = std::numeric_limits<std::int64_t>::max();
        const std::int64_t played = runFrameLoop(input, untilEscape, [&](std::int64_t, const FrameInput& keys) {
            if (!pauseLetsPlay(pause, output)) return false;
            recorder.add(keys);
            runFrame(shown, keys, output);
            return !stopRequested() && !matchOver(shown.match.rounds);
        });
        if (shown.match.roundsToWin > 0 && played > 0) {
            message = resultLine(shown.match.rounds);
            std::fprintf(stderr, "%s\n", message.c_str());
        }
    }
    releaseEngineVoices(sound);

    std::string error;
    const std::int64_t frames = recorder.frames();
    if (!recording.empty()) {
        if (!recorder.close(error)) say(error);
        // A match that never began (given up while waiting) leaves nothing to watch.
        if (frames == 0) std::remove(recording.c_str());
    }
    waitForRelease(escapeHeld);
    return message;
}

std::string watchLastMatch(const GameOptions& options, ShownMatch& shown, const FrameOutput& output) {
    const std::string folder = recordingsFolderPath();
    const std::string path = folder.empty() ? folder : newestRecordingPath(folder);
    if (path.empty()) return "no match has been recorded yet";
    KeyScript watched;
    std::string message;
    if (!loadKeyScript(PROGRAM, nullptr, path, watched, message)) return message;

    int rounds = 0;
    if (!matchRounds(PROGRAM, 0, &watched, rounds, message)) return message;
    GameOptions watching = options;
    watching.watch = path;
    resetMatch(shown);
    shown.match.roundsToWin = rounds;
    GameSources sources;
    sources.watched = &watched;
    InputSource& input = chooseGameInput(watching, shown.match.world, sources);
    waitForRelease(chooseKeyHeld);
    WatchControl viewer;
    runFrameLoop(input, watched.frames(), [&](std::int64_t frame, const FrameInput& keys) {
        if (!viewerLetsPlay(viewer, sources.keyboard, frame)) return false;
        runFrame(shown, keys, output);
        return !stopRequested() && !matchOver(shown.match.rounds);
    });
    if (output.sound) releaseEngineVoices(*output.sound);
    waitForRelease(escapeHeld);
    return std::string();
}
