#include "net/net_session.h"

#include <algorithm>

namespace net {
namespace {

// Keys are sent again from the oldest the other side has not acknowledged, but never
// from further back than this: the engine remembers INPUT_HISTORY frames of each kind,
// and a peer that far behind is lost before it matters.
constexpr std::int64_t SEND_HISTORY = 192;

// Keys go out twice per frame period: with datagrams held back at random, the newest
// that has arrived is then much younger, and a machine is rarely held at the limit.
constexpr int SENDS_PER_FRAME = 2;

}  // namespace

NetSession::NetSession(RollbackGame& game, PeerLink& link, const SessionConfig& config)
    : link_(link),
      config_(config),
      ours_(helloOf(config.terms)),
      engine_(game, config.terms.player, config.inputDelay),
      pacer_(config.terms.frameRate) {}

void NetSession::send(const Message& message, Delivery how) {
    link_.send(encode(message), how);
    sent_ = true;
}

void NetSession::finish(SessionEnd::Why why, int status, const std::string& message, std::int64_t frame) {
    end_ = SessionEnd{why, status, message, frame};
    phase_ = Phase::Ended;
    if (sent_) link_.flush();
    sent_ = false;
    // A side that stopped answering has nothing left to receive; the others get what was
    // sent (a Bye, a Refuse) before the connection goes, in leave().
    dropLink_ = why == SessionEnd::Why::Lost || why == SessionEnd::Why::CannotReach;
}

void NetSession::leave() {
    if (phase_ != Phase::Ended || left_) return;
    left_ = true;
    if (dropLink_)
        link_.drop();
    else
        link_.close();
}

NetSession::~NetSession() { leave(); }

void NetSession::waitAgain() {
    // Only the host waits again: whatever connected was not a game to play with.
    link_.drop();
    phase_ = Phase::Waiting;
    theirs_.reset();
    startedUs_ = -1;
}

void NetSession::update(std::int64_t nowUs) {
    if (phase_ == Phase::Ended) return;
    lastUs_ = nowUs;
    if (startedUs_ < 0) startedUs_ = nowUs;
    LinkEvent event;
    while (phase_ != Phase::Ended && link_.poll(event)) take(event, nowUs);

    const bool host = config_.terms.player == 1;
    if (phase_ == Phase::Waiting && !host && nowUs - startedUs_ >= LOST_AFTER_US)
        finish(SessionEnd::Why::CannotReach, 1, cannotReach());
    if (phase_ == Phase::Handshake && nowUs - startedUs_ >= LOST_AFTER_US) {
        if (host)
            waitAgain();
        else
            finish(SessionEnd::Why::NotOurGame, 1, "the other side does not answer as this game does");
    }
    if (phase_ == Phase::Playing) {
        if (pacer_.due(nowUs)) frameTick(nowUs);
        if (phase_ == Phase::Playing && nowUs >= nextSendUs_) sendInputs(nowUs);
        if (phase_ == Phase::Playing && nowUs >= nextPingUs_) {
            send(Ping{roundTrip_.ping(nowUs)}, Delivery::Unsequenced);
            nextPingUs_ = nowUs + PING_INTERVAL_US;
        }
        if (phase_ == Phase::Playing && !peerLeft_ && nowUs - lastHeardUs_ >= LOST_AFTER_US)
            finish(SessionEnd::Why::Lost, 1, "lost the other game: nothing heard from it for 5 seconds");
    }
    if (sent_) {
        link_.flush();
        sent_ = false;
    }
}

std::int64_t NetSession::usUntilDue(std::int64_t nowUs) const {
    if (phase_ == Phase::Ended) return 0;
    const std::int64_t tick = static_cast<std::int64_t>(pacer_.intervalUs());
    if (phase_ != Phase::Playing) return tick;
    return std::min({pacer_.usUntilDue(nowUs), std::max<std::int64_t>(0, nextPingUs_ - nowUs),
                     std::max<std::int64_t>(0, nextSendUs_ - nowUs)});
}

void NetSession::frameTick(std::int64_t nowUs) {
    engine_.correct();
    bool ran = false;
    if (engine_.canAdvance()) {
        engine_.advance();
        sync_.sample(engine_.frame());
        pacer_.ran(nowUs, sync_.stretch());
        ran = true;
    } else if (engine_.frame() < engine_.endFrame()) {
        pacer_.hold(nowUs);  // waiting for the other side's keys
    }
    engine_.finalize([this](std::int64_t frame, std::uint64_t value) { checksumFinal(frame, value); });
    if (phase_ != Phase::Playing) return;
    if (ran) sendInputs(nowUs);
    checkFinished();
}

void NetSession::checksumFinal(std::int64_t frame, std::uint64_t value) {
    if (phase_ != Phase::Playing) return;
    send(ChecksumMessage{static_cast<std::uint32_t>(frame), value}, Delivery::Reliable);
    if (const auto apart = checksums_.ours(frame, value)) {
        send(Bye{ByeReason::Apart, static_cast<std::uint32_t>(*apart)}, Delivery::Reliable);
        finish(SessionEnd::Why::Apart, 1, "the two games went apart at frame " + std::to_string(*apart), *apart);
    }
}

void NetSession::sendInputs(std::int64_t nowUs) {
    const std::int64_t latest = engine_.localLatest();
    const std::int64_t from = std::max({peerAck_ + 1, latest - SEND_HISTORY + 1, std::int64_t{1}});
    const std::int64_t to = std::min(latest, from + MAX_INPUTS_PER_MESSAGE - 1);
    InputMessage m;
    m.ack = static_cast<std::uint32_t>(engine_.remoteReceived());
    m.now = static_cast<std::uint32_t>(engine_.frame());
    m.lag = sync_.lagOf(engine_.frame());
    m.first = static_cast<std::uint32_t>(from);
    for (std::int64_t f = from; f <= to; ++f) m.keys.push_back(engine_.localBits(f));
    send(m, Delivery::Unsequenced);
    nextSendUs_ = nowUs + static_cast<std::int64_t>(pacer_.intervalUs() / SENDS_PER_FRAME);
}

void NetSession::checkFinished() {
    if (phase_ != Phase::Playing || !engine_.finished()) return;
    const std::int64_t last = engine_.endFrame();
    if (peerLeft_) {
        finish(SessionEnd::Why::OtherQuit, 0, "the other player ended the match", last);
    } else if (peerAck_ >= last) {
        // The other side has all our keys up to the end: it can finish the same frames.
        send(Bye{ByeReason::Quit, static_cast<std::uint32_t>(last)}, Delivery::Reliable);
        finish(SessionEnd::Why::Quit, 0, "", last);
    }
}

void NetSession::endAfter(std::int64_t frame) {
    engine_.endAfter(std::max(frame, engine_.localLatest()));
    checkFinished();
}

void NetSession::cancel() {
    if (phase_ == Phase::Waiting || phase_ == Phase::Handshake)
        finish(SessionEnd::Why::Cancelled, 0, "");
    else if (phase_ == Phase::Playing)
        endAfter(engine_.localLatest());
}

NetStats NetSession::stats() const {
    NetStats s;
    s.frames = engine_.finalFrame();
    s.rollbacks = engine_.rollbacks();
    s.deepest = engine_.deepest();
    s.stalled = pacer_.stalledFrames(lastUs_);
    s.roundTripMs = roundTrip_.meanMs();
    s.roundTrips = roundTrip_.count();
    s.refused = refused_;
    return s;
}

}  // namespace net
