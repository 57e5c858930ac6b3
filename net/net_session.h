#pragma once
// One network match from this machine's side: the handshake, then every frame the
// other side's keys in, the rollback engine run at the match's pace, this side's keys
// and checksums out, and the end, whichever way it comes. Every message received is
// checked against what the match allows at that moment before anything of it is used.
//
// The caller's loop, for the game and the headless players alike:
//
//     while (session.phase() != Phase::Ended) {
//         session.update(clock());             // network in, the frame if due, network out
//         link.wait(session.usUntilDue(clock()));
//     }
//
// Time is the caller's, in microseconds of a steady clock, so tests can run whole
// matches on a clock of their own.

#include <cstdint>
#include <optional>
#include <string>

#include "net/checksum_exchange.h"
#include "net/frame_pacer.h"
#include "net/handshake.h"
#include "net/link.h"
#include "net/net_stats.h"
#include "net/protocol.h"
#include "net/rollback.h"
#include "net/round_trip.h"
#include "net/spectator_sender.h"
#include "net/spectator_links.h"
#include "net/time_sync.h"

namespace net {

/// What a session needs to know about its side.
struct SessionConfig {
    MatchTerms terms;                      ///< the player (1: the host, who waits; 2: the joiner) and the shared terms
    int inputDelay = DEFAULT_INPUT_DELAY;  ///< frames, 0 ... MAX_INPUT_DELAY
    std::string peer;                      ///< the joiner: the host it looks for, "HOST:PORT", named when it is not found
    SpectatorLinks* spectators = nullptr;   ///< the host: where its spectators are served; none without
};

/// How a session ended.
struct SessionEnd {
    enum class Why {
        None,         ///< not ended
        Quit,         ///< this side ended it (Escape, the end of its script), the other side knows
        OtherQuit,    ///< the other side ended it
        Cancelled,    ///< given up before the match began
        Refused,      ///< the two games cannot play one match
        NotOurGame,   ///< the other side does not speak this protocol
        CannotReach,  ///< the joiner found no host
        Closed,       ///< the other side closed the connection in the middle of the match
        Lost,         ///< nothing heard from the other side, or no keys of a new frame, for LOST_AFTER_US
        Handshake,    ///< the handshake did not complete within HANDSHAKE_ALLOWED_US
        Apart,        ///< the two games' checksums of one frame differ
    };
    Why why = Why::None;
    int status = 0;           ///< the exit status: 0 for the quits and a cancel, 1 otherwise
    std::string message;      ///< what to tell the player, empty for this side's own quit
    std::int64_t frame = 0;   ///< Apart: the frame; the quits: the last frame of the match
};

class NetSession {
public:
    enum class Phase {
        Waiting,    ///< the host waits for a peer, the joiner for its connection
        Handshake,  ///< connected, the Hellos are being compared
        Playing,    ///< the match runs
        Ended,
    };

    /// The game must be at the start of its match; the session runs it from frame 1.
    NetSession(RollbackGame& game, PeerLink& link, const SessionConfig& config);
    /// Leaves, if that was not done before.
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    /// Takes every event of the link, runs the frame when it is due (with any correction
    /// first), sends what is due and checks for the other side's silence.
    void update(std::int64_t nowUs);
    /// Microseconds until update() has something to do without an event of the link.
    std::int64_t usUntilDue(std::int64_t nowUs) const;

    /// The match ends after frame (the end of a script), or after the last frame of input
    /// already read if that is later, once both sides have it.
    void endAfter(std::int64_t frame);
    /// Escape while waiting or in the handshake gives up (status 0); in the match it is a quit.
    void cancel();
    /// Ends the match at once (status 0) without waiting for the other side to settle
    /// its last frames: for a side that quits while the match waits for the other.
    void abandon();
    /// Microseconds the match has been waiting for the other side (its keys, or its
    /// acknowledgement of the last ones); 0 while it runs, and outside the match.
    std::int64_t waitingUs(std::int64_t nowUs) const;
    /// Something worth saying that ends nothing ("a connection did not complete the
    /// handshake"), once; false when there is none.
    bool takeNotice(std::string& notice);
    /// Once the session has ended: lets the connection go, first waiting a little for the
    /// other side to have our last word (a Bye, a Refuse), unless it stopped answering.
    /// Apart from the end itself, so that the goodbye is not counted as part of the match.
    void leave();

    Phase phase() const { return phase_; }
    const SessionEnd& end() const { return end_; }
    NetStats stats() const;
    const RollbackEngine& engine() const { return engine_; }
    /// The last frame of this side's keys the other side has acknowledged.
    std::int64_t peerAck() const { return peerAck_; }
    /// How far this side is ahead of the other, in frames, smoothed.
    double ahead() const { return sync_.ahead(); }

private:
    // The game as the engine sees it: every settled frame is also handed to the spectators.
    class FinalTap : public RollbackGame {
    public:
        FinalTap(RollbackGame& game, std::optional<SpectatorSender>& spectatorSender)
            : game_(game), spectatorSender_(spectatorSender) {}
        FrameInput readLocalInput(std::int64_t frame) override { return game_.readLocalInput(frame); }
        void saveState(int slot) override { game_.saveState(slot); }
        void restoreState(int slot) override { game_.restoreState(slot); }
        void runFrame(const FrameInput& input, const FrameRun& run) override { game_.runFrame(input, run); }
        std::uint64_t checksum() override { return game_.checksum(); }
        bool matchEndsAfter(std::int64_t frame) override { return game_.matchEndsAfter(frame); }
        void frameFinal(std::int64_t frame, const FrameInput& input) override {
            game_.frameFinal(frame, input);
            if (spectatorSender_) spectatorSender_->settled(input.held);
        }

    private:
        RollbackGame& game_;
        std::optional<SpectatorSender>& spectatorSender_;
    };

    void take(const LinkEvent& event, std::int64_t nowUs);
    void received(const Message& message, std::int64_t nowUs);
    void handshake(const Message& message, std::int64_t nowUs);
    void playing(const Message& message, std::int64_t nowUs);
    bool acceptInput(const InputMessage& m);
    void frameTick(std::int64_t nowUs);
    void sendInputs(std::int64_t nowUs);
    void checksumFinal(std::int64_t frame, std::uint64_t value);
    void checkFinished();
    void waitAgain();
    void finish(SessionEnd::Why why, int status, const std::string& message, std::int64_t frame = 0);
    void checkAlive(std::int64_t nowUs);
    void heard();
    void progressed();
    void send(const Message& message, Delivery how);
    void refuse() { ++refused_; }
    std::string cannotReach() const {
        return config_.peer.empty() ? "cannot reach the other game" : "cannot reach the other game at " + config_.peer;
    }

    PeerLink& link_;
    SessionConfig config_;
    Hello ours_;
    std::optional<Hello> theirs_;
    std::optional<SpectatorSender> spectatorSender_;
    FinalTap tap_;
    RollbackEngine engine_;
    FramePacer pacer_;
    TimeSync sync_;
    ChecksumExchange checksums_;
    RoundTrip roundTrip_;

    Phase phase_ = Phase::Waiting;
    SessionEnd end_;
    std::int64_t startedUs_ = -1;     // when this phase began
    std::int64_t lastHeardUs_ = 0;    // when a datagram of the other side was last heard
    std::int64_t lastProgressUs_ = 0; // when the other side's keys or acknowledgements last moved on
    std::int64_t heardAtUs_ = 0;      // the time given to what this update takes from the link
    std::int64_t waitingSinceUs_ = -1;  // when the match began to wait for the other side
    std::string notice_;
    std::int64_t nextSendUs_ = 0;     // when keys go out again if no frame has run
    std::int64_t nextPingUs_ = 0;
    std::int64_t peerAck_ = 0;        // the last frame of our keys the other side has
    bool heardInput_ = false;         // an input message of the other side was accepted
    Bytes lastWord_;                  // the Bye, said again while the connection closes
    bool peerLeft_ = false;           // the other side said Bye and is gone
    bool sent_ = false;               // something was queued since the last flush
    bool dropLink_ = false;           // the end needs no goodbye: the other side is silent
    bool left_ = false;               // leave() has let the connection go
    std::int64_t refused_ = 0;
    std::int64_t lastUs_ = 0;         // the time of the last update
    bool updated_ = false;            // update() has run
};

}  // namespace net
