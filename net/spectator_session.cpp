/*
 * Turns the host's messages into a queue of frame inputs that the caller drains at its own pace.
 * update() pulls link events and passes decoded messages to received(), which checks them against
 * the current phase and the running frame count; next() hands the inputs out. The two share the
 * counters that decide the end: a normal end needs both the host's goodbye and the last frame
 * taken, in whichever order they come.
 */
#include "net/spectator_session.h"

#include <algorithm>

#include "net/net_limits.h"

namespace net {

SpectatorSession::SpectatorSession(PeerLink& link, const MatchTerms& terms, std::string host)
    : link_(link), ours_(helloOf(terms)), host_(std::move(host)) {}

// The queue is left alone, so next() still hands out frames already received after a failure; the
// end keeps the count taken at this moment.
void SpectatorSession::finish(SessionEnd::Why why, int status, const std::string& message) {
    end_ = SessionEnd{why, status, message, taken_};
    phase_ = Phase::Ended;
}

void SpectatorSession::leave() {
    if (left_) return;
    left_ = true;
    link_.drop();
}

void SpectatorSession::update(std::int64_t nowUs) {
    if (phase_ == Phase::Ended) return;
    // As for the players: what waited through a pause of this process is not news.
    const std::int64_t heardAt = updated_ && nowUs - lastUs_ > STOPPED_AFTER_US ? lastUs_ : nowUs;
    updated_ = true;
    // Replaced only now, because heardAt above needs the time of the previous call.
    lastUs_ = nowUs;
    if (startedUs_ < 0) startedUs_ = nowUs;
    using Kind = LinkEvent::Kind;
    LinkEvent event;
    while (phase_ != Phase::Ended && link_.poll(event)) {
        switch (event.kind) {
            case Kind::Connected:
                lastHeardUs_ = heardAt;
                break;
            case Kind::Received: {
                lastHeardUs_ = std::max(lastHeardUs_, heardAt);
                Message message;
                if (!decode(event.bytes, message)) {
                    finish(SessionEnd::Why::NotOurGame, 1, "the host at " + host_ + " does not speak this game's protocol");
                    break;
                }
                received(message, nowUs);
                break;
            }
            case Kind::ConnectFailed:
                finish(SessionEnd::Why::CannotReach, 1, "cannot reach the other game at " + host_);
                break;
            case Kind::Closed:
            case Kind::Dropped:
            case Kind::Lost:
                // After the end, the frames still to be taken are all there.
                if (endAfter_ < 0) finish(SessionEnd::Why::Closed, 1, "the host closed the connection before the match ended");
                break;
        }
    }
    // Counted from the first update(), and connecting does not restart it: link and greeting share
    // one allowance.
    if (phase_ == Phase::Waiting && nowUs - startedUs_ >= HANDSHAKE_ALLOWED_US)
        finish(SessionEnd::Why::CannotReach, 1, "cannot reach the other game at " + host_);
    // Once the end is known the host has no more to say, so its silence no longer counts as a
    // loss.
    if (phase_ == Phase::Watching && endAfter_ < 0 && nowUs - lastHeardUs_ >= LOST_AFTER_US)
        finish(SessionEnd::Why::Lost, 1, "lost the host: nothing heard from it for 5 seconds");
}

void SpectatorSession::received(const Message& message, std::int64_t) {
    if (const auto* hello = std::get_if<Hello>(&message)) {
        if (phase_ != Phase::Waiting) return finish(SessionEnd::Why::NotOurGame, 1, "the host greeted twice");
        Hello as = ours_;
        as.player = 2;  // a spectator watches as the joiner plays: its Hello is compared the same way
        if (const auto reason = firstDifference(as, *hello))
            return finish(SessionEnd::Why::Refused, 1, refusalText(*reason, as, hello));
        if (hello->player != 1) return finish(SessionEnd::Why::NotOurGame, 1, "the game at " + host_ + " is no host");
        phase_ = Phase::Watching;
        return;
    }
    if (phase_ != Phase::Watching) return finish(SessionEnd::Why::NotOurGame, 1, "the host sent frames before its greeting");
    // After frame 10 only a message starting at 11 is accepted. An empty one passes too and leaves
    // the count at 10, so the next must start at 11 again.
    if (const auto* settled = std::get_if<Settled>(&message)) {
        // Reliable and in order: each frame once, right after the last.
        if (settled->first != received_ + 1 || settled->latest < latest_ || endAfter_ >= 0)
            return finish(SessionEnd::Why::NotOurGame, 1, "the host sent frames out of order");
        for (std::uint16_t h : settled->held) frames_.push_back(h);
        received_ += static_cast<std::int64_t>(settled->held.size());
        latest_ = settled->latest;
        return;
    }
    if (const auto* bye = std::get_if<Bye>(&message)) {
        if (bye->reason == ByeReason::Apart)
            return finish(SessionEnd::Why::Apart, 1, "the two players' games went apart at frame " + std::to_string(bye->frame));
        // The goodbye must name exactly the last frame received; otherwise next() could never
        // reach the end, or would pass it.
        if (bye->frame != received_) return finish(SessionEnd::Why::NotOurGame, 1, "the host ended the match at a frame it did not send");
        endAfter_ = bye->frame;
        // If the caller has already taken everything, next() finds an empty queue and returns
        // before its own end check, so the session has to end here.
        if (taken_ == endAfter_) finish(SessionEnd::Why::OtherQuit, 0, "the match ended");
        return;
    }
    finish(SessionEnd::Why::NotOurGame, 1, "the host sent what a spectator does not take");
}

bool SpectatorSession::next(std::int64_t& frame, FrameInput& input) {
    if (frames_.empty()) return false;
    input.held = frames_.front();
    frames_.pop_front();
    frame = ++taken_;
    // A session that already ended for another reason, such as a bad message after the goodbye,
    // keeps that reason while its queue is drained.
    if (endAfter_ >= 0 && taken_ == endAfter_ && phase_ != Phase::Ended) finish(SessionEnd::Why::OtherQuit, 0, "the match ended");
    return true;
}

}  // namespace net
