#include "net/session.h"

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
    // sent (a Bye, a Refuse) before the connection goes.
    if (why == SessionEnd::Why::Lost || why == SessionEnd::Why::CannotReach)
        link_.drop();
    else
        link_.close();
}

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
        finish(SessionEnd::Why::CannotReach, 1, "cannot reach the other game");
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

void NetSession::take(const LinkEvent& event, std::int64_t nowUs) {
    using Kind = LinkEvent::Kind;
    const bool host = config_.terms.player == 1;
    switch (event.kind) {
        case Kind::Connected:
            if (phase_ != Phase::Waiting) return;
            phase_ = Phase::Handshake;
            startedUs_ = nowUs;
            send(ours_, Delivery::Reliable);
            return;
        case Kind::Received: {
            Message message;
            if (!decode(event.bytes, message)) {
                refuse();
                // In the handshake an unreadable datagram means the other side is no
                // game of ours; in the match it is only dropped.
                if (phase_ == Phase::Handshake) {
                    if (host)
                        waitAgain();
                    else
                        finish(SessionEnd::Why::NotOurGame, 1, "the other side does not speak this game's protocol");
                }
                return;
            }
            received(message, nowUs);
            return;
        }
        case Kind::ConnectFailed:
            if (phase_ == Phase::Waiting && !host) finish(SessionEnd::Why::CannotReach, 1, "cannot reach the other game");
            return;
        case Kind::Closed:
        case Kind::Lost:
            if (phase_ == Phase::Handshake) {
                if (host)
                    waitAgain();
                else
                    finish(SessionEnd::Why::Closed, 1, "the other game closed the connection");
            } else if (phase_ == Phase::Playing && !peerLeft_) {
                if (event.kind == Kind::Closed)
                    finish(SessionEnd::Why::Closed, 1, "the other game closed the connection");
                else
                    finish(SessionEnd::Why::Lost, 1, "lost the other game: nothing heard from it for 5 seconds");
            }
            return;
    }
}

void NetSession::received(const Message& message, std::int64_t nowUs) {
    if (phase_ == Phase::Handshake)
        handshake(message, nowUs);
    else if (phase_ == Phase::Playing)
        playing(message, nowUs);
    else
        refuse();
}

void NetSession::handshake(const Message& message, std::int64_t nowUs) {
    if (const auto* refusal = std::get_if<Refuse>(&message)) {
        finish(SessionEnd::Why::Refused, 1, refusalText(refusal->reason, ours_, theirs_ ? &*theirs_ : nullptr));
        return;
    }
    const auto* hello = std::get_if<Hello>(&message);
    if (!hello) {
        // The other side may already be playing: its first keys can overtake its Hello.
        refuse();
        return;
    }
    theirs_ = *hello;
    if (const auto reason = firstDifference(ours_, *hello)) {
        send(Refuse{*reason}, Delivery::Reliable);
        finish(SessionEnd::Why::Refused, 1, refusalText(*reason, ours_, &*theirs_));
        return;
    }
    phase_ = Phase::Playing;
    startedUs_ = nowUs;
    lastHeardUs_ = nowUs;
    nextPingUs_ = nowUs;
    nextSendUs_ = nowUs;
    pacer_.start(nowUs);
}

void NetSession::playing(const Message& message, std::int64_t nowUs) {
    if (peerLeft_) {
        refuse();
        return;
    }
    switch (typeOf(message)) {
        case MessageType::Input:
            if (!acceptInput(std::get<InputMessage>(message), nowUs)) refuse();
            return;
        case MessageType::Checksum: {
            const auto& m = std::get<ChecksumMessage>(message);
            std::optional<std::int64_t> apart;
            // The other side cannot have made final a frame of which it lacks our keys.
            if (!checksums_.theirs(m.frame, m.value, engine_.localLatest(), apart)) {
                refuse();
                return;
            }
            lastHeardUs_ = nowUs;
            if (apart) {
                send(Bye{ByeReason::Apart, static_cast<std::uint32_t>(*apart)}, Delivery::Reliable);
                finish(SessionEnd::Why::Apart, 1, "the two games went apart at frame " + std::to_string(*apart), *apart);
            }
            return;
        }
        case MessageType::Bye: {
            const auto& m = std::get<Bye>(message);
            if (m.reason == ByeReason::Apart) {
                // Only a frame whose checksum we sent can be one the other side compared.
                if (m.frame > checksums_.lastOurs()) {
                    refuse();
                    return;
                }
                finish(SessionEnd::Why::Apart, 1, "the two games went apart at frame " + std::to_string(m.frame), m.frame);
                return;
            }
            // The other side waited until we had all its keys up to its last frame, and
            // cannot end before a frame we have already made final.
            if (m.frame < engine_.finalFrame() || m.frame > engine_.remoteReceived()) {
                refuse();
                return;
            }
            peerLeft_ = true;
            engine_.endAfter(m.frame);
            checkFinished();
            return;
        }
        case MessageType::Ping:
            lastHeardUs_ = nowUs;
            send(Pong{std::get<Ping>(message).id}, Delivery::Unsequenced);
            return;
        case MessageType::Pong:
            if (!roundTrip_.pong(std::get<Pong>(message).id, nowUs)) {
                refuse();
                return;
            }
            lastHeardUs_ = nowUs;
            return;
        case MessageType::Refuse:
            // A refusal counts only before the other side has played at all.
            if (heardInput_) {
                refuse();
                return;
            }
            finish(SessionEnd::Why::Refused, 1,
                   refusalText(std::get<Refuse>(message).reason, ours_, theirs_ ? &*theirs_ : nullptr));
            return;
        case MessageType::Hello:
            refuse();
            return;
    }
}

bool NetSession::acceptInput(const InputMessage& m, std::int64_t nowUs) {
    const std::int64_t localLatest = engine_.localLatest();
    const std::int64_t received = engine_.remoteReceived();
    const std::int64_t first = m.first;
    const std::int64_t count = static_cast<std::int64_t>(m.keys.size());
    const std::int64_t last = first + count - 1;
    // Acknowledging keys never sent, or further ahead of our keys than the rules let anyone run.
    if (m.ack > localLatest || m.now > localLatest + MAX_AHEAD) return false;
    if (count > 0) {
        // Keys beyond any input delay, or after a gap of frames never received.
        if (last > static_cast<std::int64_t>(m.now) + MAX_INPUT_DELAY || first > received + 1) return false;
        // Keys sent again must be the keys sent before.
        for (std::int64_t f = first; f <= std::min(last, received); ++f)
            if (engine_.remembersRemote(f) && engine_.remoteBits(f) != m.keys[f - first]) return false;
    }
    for (std::int64_t f = received + 1; f <= last; ++f) engine_.addRemote(m.keys[f - first]);
    peerAck_ = std::max<std::int64_t>(peerAck_, m.ack);
    sync_.heard(m.now, m.lag);
    lastHeardUs_ = nowUs;
    heardInput_ = true;
    return true;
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

void NetSession::cancel(std::int64_t nowUs) {
    (void)nowUs;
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
