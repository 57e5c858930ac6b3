#include "net/net_session.h"

// What arrives from the link: the connection's events, and each message checked against
// what the match allows at that moment before anything of it is used.

#include <algorithm>

namespace net {

void NetSession::take(const LinkEvent& event, std::int64_t nowUs) {
    using Kind = LinkEvent::Kind;
    const bool host = config_.terms.player == 1;
    switch (event.kind) {
        case Kind::Connected:
            if (phase_ != Phase::Waiting) return;
            phase_ = Phase::Handshake;
            startedUs_ = nowUs;
            lastHeardUs_ = nowUs;
            nextPingUs_ = nowUs + PING_INTERVAL_US;
            send(ours_, Delivery::Reliable);
            return;
        case Kind::Received: {
            if (phase_ == Phase::Handshake || phase_ == Phase::Playing) heard();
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
            if (phase_ == Phase::Waiting && !host) finish(SessionEnd::Why::CannotReach, 1, cannotReach());
            return;
        case Kind::Closed:
        case Kind::Dropped:
        case Kind::Lost: {
            const char* what = event.kind == Kind::Closed    ? "the other game closed the connection"
                               : event.kind == Kind::Dropped ? "the other game broke off the connection without a goodbye"
                                                             : "lost the other game: it stopped answering";
            if (phase_ == Phase::Handshake) {
                if (host)
                    waitAgain();
                else
                    finish(event.kind == Kind::Lost ? SessionEnd::Why::Lost : SessionEnd::Why::Closed, 1, what);
            } else if (phase_ == Phase::Playing && !peerLeft_) {
                // A side that knows its last frame and holds the other's keys up to it
                // can finish the match on its own: the other side's goodbye may have been
                // lost on a flooded link just before it closed.
                if (event.kind == Kind::Closed && engine_.remoteReceived() >= engine_.endFrame()) {
                    peerLeft_ = true;
                    checkFinished();
                } else {
                    finish(event.kind == Kind::Lost ? SessionEnd::Why::Lost : SessionEnd::Why::Closed, 1, what);
                }
            }
            return;
        }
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
    // Pings say the other side is there while the greetings travel; nothing to answer yet.
    if (typeOf(message) == MessageType::Ping || typeOf(message) == MessageType::Pong) return;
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
    lastProgressUs_ = nowUs;
    nextPingUs_ = nowUs;
    nextSendUs_ = nowUs;
    pacer_.start(nowUs);
    link_.settle();
}

void NetSession::playing(const Message& message, std::int64_t nowUs) {
    if (peerLeft_) {
        refuse();
        return;
    }
    switch (typeOf(message)) {
        case MessageType::Input:
            if (!acceptInput(std::get<InputMessage>(message))) refuse();
            return;
        case MessageType::Checksum: {
            const auto& m = std::get<ChecksumMessage>(message);
            std::optional<std::int64_t> apart;
            // The other side cannot have made final a frame of which it lacks our keys.
            if (!checksums_.theirs(m.frame, m.value, engine_.localLatest(), apart)) {
                refuse();
                return;
            }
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
            send(Pong{std::get<Ping>(message).id}, Delivery::Unsequenced);
            return;
        case MessageType::Pong:
            if (!roundTrip_.pong(std::get<Pong>(message).id, nowUs)) refuse();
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
        case MessageType::Settled:
            refuse();
            return;
    }
}

bool NetSession::acceptInput(const InputMessage& m) {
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
    // Progress is keys of a new frame, or at the end the acknowledgement of ours: what a
    // peer that only pings, or repeats itself, never gives.
    if (last > received || m.ack > peerAck_) progressed();
    peerAck_ = std::max<std::int64_t>(peerAck_, m.ack);
    sync_.heard(m.now, m.lag);
    heardInput_ = true;
    return true;
}

}  // namespace net
