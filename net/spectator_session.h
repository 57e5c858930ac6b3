#pragma once
// Watching a network match from a third machine: the host's Hello (the same game, data
// and seed, or a refusal), then the input of every frame the players settled, from
// frame 1 on and in order, then the end. Every message is checked before it is used,
// as the players' session checks theirs. How the frames are run and shown is the
// caller's: it takes them with next(), as fast as it likes.

#include <cstdint>
#include <deque>
#include <string>

#include "net/handshake.h"
#include "net/link.h"
#include "net/net_session.h"
#include "world/frame_input.h"

namespace net {

class SpectatorSession {
public:
    enum class Phase {
        Waiting,   ///< connecting, or waiting for the host's Hello
        Watching,  ///< frames come
        Ended,
    };

    /// terms: this game's own (its player is not compared); host: "HOST:PORT", for messages.
    SpectatorSession(PeerLink& link, const MatchTerms& terms, std::string host);

    /// Takes every event of the link and checks for the host's silence.
    void update(std::int64_t nowUs);
    /// The next settled frame, once the host has sent it: its number and input. False
    /// when it has not come yet. After the last one the session ends (status 0).
    bool next(std::int64_t& frame, FrameInput& input);
    /// The last frame the host had run, as last heard from it.
    std::int64_t latest() const { return latest_; }
    /// Frames received and not taken yet.
    std::int64_t waiting() const { return static_cast<std::int64_t>(frames_.size()); }

    Phase phase() const { return phase_; }
    const SessionEnd& end() const { return end_; }
    /// Lets the connection go (at once: a spectator owes the host nothing).
    void leave();

private:
    void received(const Message& message, std::int64_t nowUs);
    void finish(SessionEnd::Why why, int status, const std::string& message);

    PeerLink& link_;
    Hello ours_;
    std::string host_;
    Phase phase_ = Phase::Waiting;
    SessionEnd end_;
    std::int64_t startedUs_ = -1;
    std::int64_t lastHeardUs_ = 0;
    std::int64_t lastUs_ = 0;
    bool updated_ = false;
    std::int64_t received_ = 0;  // the last frame received
    std::int64_t taken_ = 0;     // the last frame handed out by next()
    std::int64_t latest_ = 0;
    std::int64_t endAfter_ = -1; // the match's last frame, once the host said it ended
    std::deque<std::uint16_t> frames_;
    bool left_ = false;
};

}  // namespace net
