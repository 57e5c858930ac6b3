#include "tools/replay/net_replay.h"

#include <allegro.h>

#include <array>
#include <cstdio>

#include "match/match_rollback.h"
#include "shell/net_setup.h"

namespace {

constexpr const char* PROGRAM = "vorlanth-replay";

// Frames run and not settled yet are never more than MAX_AHEAD + 1: a ring this long
// keeps the last run of each of them.
constexpr int KEPT = 16;
static_assert(KEPT > net::MAX_AHEAD + 1, "a frame's last run would be overwritten before it is settled");

class HeadlessMatch : public MatchRollback {
public:
    HeadlessMatch(ReplayRun& run, InputSource& input, int player, const NetReplayPlan& plan)
        : MatchRollback(run.shown().match), run_(run), input_(input), player_(player), plan_(plan) {}
    ~HeadlessMatch() override {
        for (Kept& k : kept_)
            if (k.picture) destroy_bitmap(k.picture);
    }
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    // The script's keys of this very frame: the engine asks input-delay frames ahead.
    FrameInput readLocalInput(std::int64_t frame) override {
        return ownPlayerInput(input_.next(frame), player_, false);
    }

    // Every run, first or again, is the replay tool's whole frame: the trace line needs
    // its sprites and cues, and the tool's sound device plays nothing.
    void runFrame(const FrameInput& input, const net::FrameRun& r) override {
        const bool picture = plan_.wantsPicture && plan_.wantsPicture(r.frame);
        run_.setFramesRun(r.frame - 1);
        run_.playFrame(input, picture);
        noteRun(r.frame);
        Kept& k = kept_[static_cast<std::size_t>(r.frame % KEPT)];
        k.line.clear();
        if (plan_.trace) run_.appendTrace(k.line);
        if (picture) keepPicture(k);
    }

    void frameFinal(std::int64_t frame, const FrameInput& input) override {
        Kept& k = kept_[static_cast<std::size_t>(frame % KEPT)];
        plan_.settled(frame, input, k.line, k.picture);
        if (k.picture) destroy_bitmap(k.picture);
        k.picture = nullptr;
    }

private:
    struct Kept {
        std::string line;
        BITMAP* picture = nullptr;
    };

    // A copy of the picture just presented: the next run draws over the window.
    void keepPicture(Kept& k) {
        BITMAP* shown = run_.window();
        if (k.picture && (!shown || k.picture->w != shown->w || k.picture->h != shown->h)) {
            destroy_bitmap(k.picture);
            k.picture = nullptr;
        }
        if (!shown) return;
        if (!k.picture) k.picture = create_bitmap(shown->w, shown->h);
        if (k.picture) blit(shown, k.picture, 0, 0, 0, 0, shown->w, shown->h);
    }

    ReplayRun& run_;
    InputSource& input_;
    int player_;
    const NetReplayPlan& plan_;
    std::array<Kept, KEPT> kept_;
};

int failed(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

}  // namespace

int playNetworkReplay(const ReplayOptions& options, InputSource& input, ReplayRun& run, const NetReplayPlan& plan,
                      std::int64_t& settledFrames) {
    settledFrames = 0;
    const MatchOptions& match = options.match;
    std::string error;
    net::MatchTerms terms;
    if (!matchTerms(match, options.data.empty() ? nullptr : options.data.c_str(), terms, error)) return failed(error);
    const auto link = openNetworkLink(match, error);
    if (!link) return failed((match.host ? "--host: " : "--join: ") + error);

    const int player = networkPlayer(match);
    HeadlessMatch game(run, input, player, plan);
    net::SessionConfig config = sessionConfig(match, terms);
    if (match.host) config.spectators = link.get();  // the host serves any spectators
    net::NetSession session(game, *link, config);
    session.endAfter(plan.lastFrame);
    std::fprintf(stderr, "%s: %s\n", PROGRAM, waitingText(match).c_str());
    bool played = false;
    runNetworkSession(session, *link, [&] {
        for (std::string notice; session.takeNotice(notice);) std::fprintf(stderr, "%s: %s\n", PROGRAM, notice.c_str());
        if (played || session.phase() != net::NetSession::Phase::Playing) return;
        played = true;
        // The match's first frame: what a test times the match's pace from.
        std::fprintf(stderr, "%s: playing player %d\n", PROGRAM, player);
    });

    const net::SessionEnd& end = session.end();
    settledFrames = session.stats().frames;
    // A match won ends on both machines by itself: neither player ended it.
    if (!end.message.empty() && !(end.status == 0 && matchOver(game.settledRounds()))) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, end.message.c_str());
    }
    if (played) std::fprintf(stderr, "%s\n", net::summaryLine(session.stats()).c_str());
    if (played && match.rounds > 0) std::fprintf(stderr, "%s\n", resultLine(game.settledRounds()).c_str());
    return end.status;
}
