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

// A side given up for want of moves that was not heard for this long either is named
// as silent, in microseconds.
constexpr std::int64_t SILENT_TOO_US = 1000000;

}  // namespace

NetSession::NetSession(RollbackGame& game, PeerLink& link, const SessionConfig& config)
    : link_(link),
      config_(config),
      ours_(helloOf(config.terms)),
      tap_(game, spectatorSender_),
      engine_(tap_, config.terms.player, config.inputDelay),
      pacer_(config.terms.frameRate) {
    if (config.spectators && config.terms.player == 1) spectatorSender_.emplace(ours_);
}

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
    dropLink_ = why == SessionEnd::Why::Lost || why == SessionEnd::Why::CannotReach || why == SessionEnd::Why::Handshake;
}

void NetSession::leave() {
    if (phase_ != Phase::Ended || left_) return;
    left_ = true;
    if (spectatorSender_) {
        // The spectators get the end of a match that was played to one, and all its frames.
        if (end_.status == 0 && (end_.why == SessionEnd::Why::Quit || end_.why == SessionEnd::Why::OtherQuit))
            spectatorSender_->ended(Bye{ByeReason::Quit, static_cast<std::uint32_t>(engine_.finalFrame())});
        else if (end_.why == SessionEnd::Why::Apart)
            spectatorSender_->ended(Bye{ByeReason::Apart, static_cast<std::uint32_t>(end_.frame)});
        spectatorSender_->serve(*config_.spectators, lastUs_, engine_.frame(), true);
        link_.flush();
    }
    if (dropLink_)
        link_.drop();
    else
        link_.close(lastWord_);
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
    // After a pause of the whole process (stopped, or a machine that slept), what waits
    // on the link arrived at some moment of the pause: it is taken as heard at its start,
    // so that datagrams gone stale in the meantime are not taken for life.
    heardAtUs_ = updated_ && nowUs - lastUs_ > STOPPED_AFTER_US ? lastUs_ : nowUs;
    updated_ = true;
    lastUs_ = nowUs;
    if (startedUs_ < 0) startedUs_ = nowUs;
    LinkEvent event;
    while (phase_ != Phase::Ended && link_.poll(event)) take(event, nowUs);
    if (link_.heardAnything() && (phase_ == Phase::Handshake || phase_ == Phase::Playing)) heard();

    const bool host = config_.terms.player == 1;
    if (phase_ == Phase::Waiting && !host && nowUs - startedUs_ >= HANDSHAKE_ALLOWED_US)
        finish(SessionEnd::Why::CannotReach, 1, cannotReach());
    if (phase_ == Phase::Handshake) {
        const std::string seconds = std::to_string(HANDSHAKE_ALLOWED_US / 1000000);
        if (nowUs - lastHeardUs_ >= LOST_AFTER_US) {
            if (host) {
                notice_ = "a game connected and went silent before the match began; waiting for another";
                waitAgain();
            } else {
                finish(SessionEnd::Why::Lost, 1, "lost the other game before the match began: nothing heard from it for 5 seconds");
            }
        } else if (nowUs - startedUs_ >= HANDSHAKE_ALLOWED_US) {
            if (host) {
                notice_ = "a game connected but did not complete the handshake within " + seconds +
                          " seconds; waiting for another";
                waitAgain();
            } else {
                finish(SessionEnd::Why::Handshake, 1,
                       "the other game answers but its greeting did not arrive within " + seconds + " seconds");
            }
        } else if (nowUs >= nextPingUs_) {
            // While the greetings may be sent again, the other side hears that this one is there.
            send(Ping{roundTrip_.ping(nowUs)}, Delivery::Unsequenced);
            nextPingUs_ = nowUs + PING_INTERVAL_US;
        }
    }
    if (phase_ == Phase::Playing) {
        if (pacer_.due(nowUs)) frameTick(nowUs);
        if (phase_ == Phase::Playing && nowUs >= nextSendUs_) sendInputs(nowUs);
        if (phase_ == Phase::Playing && nowUs >= nextPingUs_) {
            send(Ping{roundTrip_.ping(nowUs)}, Delivery::Unsequenced);
            nextPingUs_ = nowUs + PING_INTERVAL_US;
        }
        if (phase_ == Phase::Playing) checkAlive(nowUs);
    }
    if (spectatorSender_ && phase_ != Phase::Ended) {
        spectatorSender_->serve(*config_.spectators, nowUs, engine_.frame());
        sent_ = true;
    }
    if (sent_) {
        link_.flush();
        sent_ = false;
    }
}

void NetSession::checkAlive(std::int64_t nowUs) {
    if (peerLeft_) return;
    // Until its first keys the other side may still wait for our greeting, which the
    // library may have to send again: it is given as long as a handshake.
    const std::int64_t allowed = heardInput_ ? LOST_AFTER_US : HANDSHAKE_ALLOWED_US;
    if (nowUs - lastHeardUs_ < LOST_AFTER_US && nowUs - lastProgressUs_ < allowed) return;
    // A side that went silent stopped its moves a moment before its last ping: it is
    // named for the silence, and only one still heard for the moves it no longer sends.
    if (nowUs - lastHeardUs_ >= LOST_AFTER_US - SILENT_TOO_US)
        finish(SessionEnd::Why::Lost, 1, "lost the other game: nothing heard from it for 5 seconds");
    else if (!heardInput_)
        finish(SessionEnd::Why::Lost, 1,
               "lost the other game: it did not begin the match within " +
                   std::to_string(HANDSHAKE_ALLOWED_US / 1000000) + " seconds");
    else
        finish(SessionEnd::Why::Lost, 1, "lost the other game: it stopped sending its moves for 5 seconds");
}

void NetSession::heard() { lastHeardUs_ = std::max(lastHeardUs_, heardAtUs_); }

void NetSession::progressed() { lastProgressUs_ = std::max(lastProgressUs_, heardAtUs_); }

std::int64_t NetSession::usUntilDue(std::int64_t nowUs) const {
    if (phase_ == Phase::Ended) return 0;
    const std::int64_t tick = static_cast<std::int64_t>(pacer_.intervalUs());
    if (phase_ == Phase::Handshake) return std::min(tick, std::max<std::int64_t>(0, nextPingUs_ - nowUs));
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
        waitingSinceUs_ = -1;
    } else {
        // Waiting for the other side's keys, or at the end for its acknowledgement of ours.
        if (engine_.frame() < engine_.endFrame()) pacer_.hold(nowUs);
        if (waitingSinceUs_ < 0) waitingSinceUs_ = nowUs;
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
        // The goodbye goes reliably, and unsequenced as well, again while the connection
        // closes: on a lossy link the library's resends of it may come a second apart.
        const Bye bye{ByeReason::Quit, static_cast<std::uint32_t>(last)};
        send(bye, Delivery::Reliable);
        send(bye, Delivery::Unsequenced);
        lastWord_ = encode(bye);
        finish(SessionEnd::Why::Quit, 0, "", last);
    }
}

void NetSession::endAfter(std::int64_t frame) {
    engine_.endAfter(std::max(frame, engine_.localLatest()));
    checkFinished();
}

void NetSession::abandon() {
    if (phase_ != Phase::Playing) {
        cancel();
        return;
    }
    // The other side's keys are not coming: it is told only that the connection closed.
    finish(SessionEnd::Why::Quit, 0, "", engine_.finalFrame());
    dropLink_ = true;
}

std::int64_t NetSession::waitingUs(std::int64_t nowUs) const {
    return phase_ == Phase::Playing && waitingSinceUs_ >= 0 ? nowUs - waitingSinceUs_ : 0;
}

bool NetSession::takeNotice(std::string& notice) {
    if (notice_.empty()) return false;
    notice = std::move(notice_);
    notice_.clear();
    return true;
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
