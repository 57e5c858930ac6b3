#include "shell/net_watch.h"

#include <cstdio>

#include "match/match_rollback.h"
#include "net/net_stats.h"
#include "net/spectator_session.h"
#include "net/transport.h"
#include "shell/command_line.h"
#include "shell/centred_text.h"
#include "shell/keyboard_input.h"
#include "shell/net_setup.h"
#include "shell/player_message.h"
#include "shell/stop_signals.h"

namespace {

// Frames received and not shown yet beyond which the watch runs them unseen to catch up.
constexpr std::int64_t CATCH_UP_BEYOND = 8;

int failed(const std::string& message) {
    tellPlayer(message);
    return 1;
}

// The host's input of a frame with this machine's own Backspace in place of the host's:
// the overlay is each machine's own, and the match's checksum leaves it out.
FrameInput withOwnBackspace(FrameInput input, bool backspace) {
    input.set(GameKey::BACKSPACE, backspace);
    input.set(GameKey::ESC, false);
    return input;
}

}  // namespace

int watchNetworkMatch(const GameOptions& options, ShownMatch& shown, const FrameOutput& output, KeyRecorder& recorder) {
    std::string error;
    net::MatchTerms terms;
    if (!matchTerms(options.match, options.data.empty() ? nullptr : options.data.c_str(), terms, error))
        return failed(error);
    std::string target;
    auto link = openSpectatorLink(options.match, options.spectateHost, options.spectatePort, target, error);
    if (!link) return failed(error);
    net::SpectatorSession session(*link, terms, target);
    FrameOutput quiet = output;
    quiet.waitForRetrace = false;  // the watch keeps the match's pace itself
    showCentredText(quiet, "watching " + target);
    const auto leaving = [] { return KeyboardInput().next(0).has(GameKey::ESC) || stopRequested(); };
    while (session.phase() == net::SpectatorSession::Phase::Waiting) {
        if (leaving()) return 0;
        session.update(steadyMicros());
        link->wait(1000000 / NETWORK_FRAME_RATE);
    }
    if (session.phase() == net::SpectatorSession::Phase::Ended) return failed(session.end().message);

    // The match of the host's rounds, recorded as the players record it.
    shown.match.roundsToWin = session.host().rounds;
    if (!options.match.record.empty()) {
        std::string message;
        if (!recorder.open(options.match.record, recordingComment("vorlanth", "--spectate " + target), message,
                           session.host().rounds))
            return failed("--record: " + message);
    }
    const std::int64_t periodUs = 1000000 / NETWORK_FRAME_RATE;
    std::int64_t dueUs = steadyMicros();
    net::SpectatorLag lag;
    bool left = false;
    for (;;) {
        if (leaving()) {
            left = true;
            break;
        }
        session.update(steadyMicros());
        const bool backspace = KeyboardInput().next(0).has(GameKey::BACKSPACE);
        std::int64_t frame = 0;
        FrameInput input;
        // Far behind (a late join): the frames run unseen and unheard until it has caught up.
        while (session.waiting() > CATCH_UP_BEYOND && session.next(frame, input)) {
            recorder.add(input);
            runFrameUnseen(shown.match, withOwnBackspace(input, backspace));
            lag.ran(frame, session.latest(), session.waiting());
            dueUs = steadyMicros();
        }
        if (steadyMicros() >= dueUs && session.next(frame, input)) {
            recorder.add(input);
            runFrame(shown, withOwnBackspace(input, backspace), quiet);
            lag.ran(frame, session.latest(), session.waiting());
            dueUs = std::max(dueUs + periodUs, steadyMicros() - 4 * periodUs);
        }
        if (session.phase() == net::SpectatorSession::Phase::Ended && session.waiting() == 0) break;
        link->wait(std::max<std::int64_t>(0, std::min(dueUs - steadyMicros(), periodUs)));
    }
    session.leave();
    std::fprintf(stderr, "%s\n", net::spectatorLine(lag).c_str());
    if (left) return 0;
    if (session.end().status != 0) return failed(session.end().message);
    std::fprintf(stderr, "vorlanth: %s\n", session.end().message.c_str());
    return 0;
}
