#include "shell/net_match.h"

#include <cstdio>

#include "match/match_rollback.h"
#include "shell/centred_text.h"
#include "shell/keyboard_input.h"
#include "shell/net_setup.h"
#include "shell/player_message.h"
#include "shell/stop_signals.h"

namespace {

// The match in the window: first runs shown and heard, runs again unseen, settled
// frames recorded.
class WindowMatch : public MatchRollback {
public:
    WindowMatch(ShownMatch& shown, InputSource& input, int player, bool eitherSet, const FrameOutput& output,
                KeyRecorder& recorder)
        : MatchRollback(shown.match), shown_(shown), input_(input), player_(player), eitherSet_(eitherSet),
          output_(output), recorder_(recorder) {}

    FrameInput readLocalInput(std::int64_t frame) override {
        FrameInput own = ownPlayerInput(input_.next(frame), player_, eitherSet_);
        // A stop signal ends the match as Escape does, on both machines; so does an
        // Escape pressed while the match waited, even if it is no longer held.
        if (stopRequested() || escapeWhileWaiting_) own.set(GameKey::ESC, true);
        escapeWhileWaiting_ = false;
        return own;
    }

    /// Escape was seen while the frames read no keys.
    void escapeWhileWaiting() { escapeWhileWaiting_ = true; }
    bool escapeWaits() const { return escapeWhileWaiting_; }

    void runFrame(const FrameInput& input, const net::FrameRun& run) override {
        if (run.rerun)
            runFrameUnseen(match(), input);
        else
            ::runFrame(shown_, input, output_);
        noteRun(run.frame);
    }

    // Recording in runFrame instead would also write down the reruns, and keys that a correction
    // later replaced.
    void frameFinal(std::int64_t, const FrameInput& input) override { recorder_.add(input); }

private:
    ShownMatch& shown_;
    InputSource& input_;
    int player_;
    bool eitherSet_;
    FrameOutput output_;
    KeyRecorder& recorder_;
    bool escapeWhileWaiting_ = false;
};

// A quit while the match waits for the other side goes through the frames, so that both
// end after the same one, if the wait is short: a lossy link's ordinary rhythm. Once
// it has lasted this long, in microseconds, the other side's keys are not coming soon
// and the match ends at once.
constexpr std::int64_t QUIT_AT_ONCE_AFTER_US = 250000;

int failed(const std::string& message, std::string* failure) {
    if (failure) {
        std::fprintf(stderr, "vorlanth: %s\n", message.c_str());
        *failure = message;
    } else {
        tellPlayer(message);
    }
    return 1;
}

}  // namespace

int playNetworkMatch(const GameOptions& options, ShownMatch& shown, InputSource& input, const FrameOutput& output,
                     KeyRecorder& recorder, std::string* failure) {
    const MatchOptions& match = options.match;
    std::string error;
    net::MatchTerms terms;
    const char* data = options.data.empty() ? nullptr : options.data.c_str();
    if (!matchTerms(match, data, terms, error)) return failed(error, failure);
    const auto link = openNetworkLink(match, error);
    if (!link) return failed((match.host ? "--host: " : "--join: ") + error, failure);

    FrameOutput paced = output;
    paced.waitForRetrace = false;  // the session keeps the match's pace, with the other machine's
    const int player = networkPlayer(match);
    // The computer plays its own player's place only; a person may use either key set.
    WindowMatch game(shown, input, player, match.cpuFor(player) == nullptr, paced, recorder);
    net::SessionConfig config = sessionConfig(match, terms);
    if (match.host) config.spectators = link.get();  // the host serves any spectators
    net::NetSession net(game, *link, config);
    showCentredText(paced, waitingText(match));
    bool played = false;
    runNetworkSession(net, *link, [&] {
        // Every frame period at least, whether or not a frame runs: a match that waits
        // for the other side reads no keys of its own.
        const bool escape = KeyboardInput().next(0).has(GameKey::ESC);
        if (net.phase() == net::NetSession::Phase::Playing) {
            played = true;
            const std::int64_t waited = net.waitingUs(steadyMicros());
            if (escape && waited > 0) game.escapeWhileWaiting();
            if ((game.escapeWaits() || stopRequested()) && waited >= QUIT_AT_ONCE_AFTER_US) net.abandon();
        } else if (escape || stopRequested()) {
            net.cancel();  // given up before the match began
        }
        for (std::string notice; net.takeNotice(notice);) std::fprintf(stderr, "vorlanth: %s\n", notice.c_str());
    });

    const net::SessionEnd& end = net.end();
    if (played) std::fprintf(stderr, "%s\n", net::summaryLine(net.stats()).c_str());
    if (played && match.rounds > 0) std::fprintf(stderr, "%s\n", resultLine(game.settledRounds()).c_str());
    if (end.status != 0) return failed(end.message, failure);
    // A match won ends on both machines by itself: neither player ended it.
    if (!end.message.empty() && !matchOver(game.settledRounds())) {
        std::fprintf(stderr, "vorlanth: %s\n", end.message.c_str());
    }
    if (failure) *failure = played && match.rounds > 0 ? resultLine(game.settledRounds()) : end.message;
    return 0;
}
