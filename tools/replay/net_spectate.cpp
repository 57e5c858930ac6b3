/*
 * Follows a network match as an onlooker, playing the frames it receives on a local run. It first
 * waits for the session to learn the host's match, since the run can't start without that match's
 * rounds; then come the recording and the trace. One loop after that updates the session, plays
 * the frames that are ready and waits on the link. The link is declared before the session that
 * uses it, so it is destroyed after it.
 */
#include "tools/replay/net_spectate.h"

#include <cstdio>

#include "net/net_stats.h"
#include "net/spectator_session.h"
#include "net/transport.h"
#include "shell/command_line.h"
#include "shell/key_recorder.h"
#include "shell/net_setup.h"
#include "tools/replay/replay_run.h"

namespace {

constexpr const char* PROGRAM = "vorlanth-replay";

int failed(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

}  // namespace

int spectateNetworkMatch(const ReplayOptions& options) {
    std::string error;
    net::MatchTerms terms;
    if (!matchTerms(options.match, options.data.empty() ? nullptr : options.data.c_str(), terms, error))
        return failed(error);
    std::string target;
    auto link = openSpectatorLink(options.match, options.spectateHost, options.spectatePort, target, error);
    if (!link) return failed(error);
    net::SpectatorSession session(*link, terms, target);
    std::fprintf(stderr, "%s: watching %s\n", PROGRAM, target.c_str());
    while (session.phase() == net::SpectatorSession::Phase::Waiting) {
        session.update(steadyMicros());
        link->wait(2000);
    }
    // An end this early is a failure with status 1, whatever status the session holds; no output
    // has been opened yet.
    if (session.phase() == net::SpectatorSession::Phase::Ended) return failed(session.end().message);

    // The match of the host's rounds; the outputs only now that it can start.
    const int rounds = session.host().rounds;
    ReplayRun run;
    std::string message;
    if (run.start(options.data.empty() ? nullptr : options.data.c_str(), message, options.match.scale, rounds) != 0) {
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    KeyRecorder recorder;
    if (!options.match.record.empty() &&
        !recorder.open(options.match.record, recordingComment(PROGRAM, "--spectate " + target), message, rounds))
        return failed(message);
    std::FILE* trace = nullptr;
    // After the next check a null trace means --quiet and nothing else.
    if (!options.quiet) trace = options.trace == "-" ? stdout : std::fopen(options.trace.c_str(), "wb");
    if (!options.quiet && !trace) return failed("cannot write the trace " + options.trace);

    net::SpectatorLag lag;
    std::string line;
    for (;;) {
        session.update(steadyMicros());
        std::int64_t frame = 0;
        // Takes the waiting frames in one go, with no wait between them, so a spectator that fell
        // behind catches up.
        for (FrameInput input; session.next(frame, input);) {
            run.playFrame(input);
            recorder.add(input);
            if (trace) {
                line.clear();
                run.appendTrace(line);
                std::fwrite(line.data(), 1, line.size(), trace);
            }
            lag.ran(frame, session.latest(), session.waiting());
        }
        // Tested only after the frames are drained, so those that came along with the end are
        // still played and traced.
        if (session.phase() == net::SpectatorSession::Phase::Ended) break;
        link->wait(2000);
    }
    session.leave();
    int status = session.end().status;
    if (trace && trace != stdout) std::fclose(trace);
    if (trace == stdout) std::fflush(stdout);
    // A recording that can't be finished turns even a match that ended well into status 1.
    if (!recorder.close(message)) status = failed(message);
    if (!session.end().message.empty()) std::fprintf(stderr, "%s: %s\n", PROGRAM, session.end().message.c_str());
    std::fprintf(stderr, "%s\n", net::spectatorLine(lag).c_str());
    return status;
}
