#pragma once
// The connection over ENet. The host listens and plays with one peer only: once two
// games play, a third machine can neither connect nor get a datagram through (ENet
// matches every datagram to the peer by its address and id). Until then a few
// connections may be pending at once, so that one request that never completes keeps
// no real joiner out: a request that ENet has not completed in the time a handshake may
// take is dropped, the oldest at once when they fill the host, and games that connected
// while another is in the handshake wait their turn.
// Reliable messages go on channel 0, the keys sent again every frame unsequenced on
// channel 1, so a late datagram never holds up a newer one. Every datagram carries
// ENet's CRC-32, and ENet refuses packets larger than any message.
//
// ENet doubles the wait before each resend of a reliable message and gives a peer up
// when one stays unacknowledged too long; on a lossy link that would end matches the
// game's own rules keep (the session's: nothing heard, or no progress, for 5 seconds).
// So resends here come at most RESEND_CAP_MS apart, and ENet gives a connected peer
// up only after peerTimeoutMs, far beyond the game's rules.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/link.h"
#include "net/net_limits.h"
#include "net/spectator_links.h"

struct _ENetHost;
struct _ENetPeer;

namespace net {

struct TransportConfig {
    bool host = true;               ///< listen (player 1), or connect (player 2)
    std::string bindAddress;        ///< the local address to use (the host listens on it); empty: every one
    int port = DEFAULT_PORT;        ///< host: the port to listen on, 0 for any free one; joiner: the host's port
    std::string hostName;           ///< joiner: the host's name or address
    bool spectate = false;          ///< joiner: connect to watch, not to play
    int timeoutMs = 10000;          ///< the joiner's connection attempt is given up after this
    int peerTimeoutMs = 60000;      ///< ENet gives up a connected peer whose messages stay unacknowledged this long
    int closeWaitMs = 2000;         ///< close() waits at most this long for the peer to acknowledge what was sent
};

/// Longest wait between two sends of an unacknowledged reliable message, in milliseconds.
constexpr int RESEND_CAP_MS = 1000;

/// Connections the host holds at once before one plays: pending ones included.
constexpr int HOST_CONNECTIONS = 6;

/// Spectators the host serves at once, beside those.
constexpr int MAX_SPECTATORS = 32;

/// A connection request the host's ENet has not completed after this long is dropped, in
/// milliseconds: as long as a handshake may take. Sooner, when only one connection is
/// left free: then the oldest request goes, so that there is always room for one more.
constexpr int PENDING_LIMIT_MS = 10000;

/// Splits --join's HOST[:PORT]. False with error set when the host is empty or the port
/// is not a number 1 ... 65535.
bool parseJoinTarget(const std::string& text, int defaultPort, std::string& host, int& port, std::string& error);

class EnetLink : public PeerLink, public SpectatorLinks {
public:
    /// Listens or starts connecting. nullptr with error set when it cannot ("cannot
    /// listen on port 28757", "cannot find host NAME").
    static std::unique_ptr<EnetLink> open(const TransportConfig& config, std::string& error);
    ~EnetLink() override;
    EnetLink(const EnetLink&) = delete;
    EnetLink& operator=(const EnetLink&) = delete;

    /// The port the host listens on: the one chosen by the system when 0 was asked.
    int port() const { return port_; }

    void send(const Bytes& message, Delivery how) override;
    void flush() override;
    bool poll(LinkEvent& event) override;
    void wait(std::int64_t waitUs) override;
    void close(const Bytes& lastWord) override;
    void drop() override;
    void settle() override;
    bool heardAnything() override;

    bool newSpectator(std::uintptr_t& id) override;
    bool hasSpectator(std::uintptr_t id) const override;
    void sendToSpectator(std::uintptr_t id, const Bytes& message) override;
    std::size_t spectatorBacklog(std::uintptr_t id) const override;
    void dropSpectator(std::uintptr_t id) override;

private:
    struct Waiting {
        _ENetPeer* peer;
        std::deque<LinkEvent> events;  // what it sent while it waited
    };

    explicit EnetLink(const TransportConfig& config) : config_(config) {}
    void take(const void* enetEvent);
    bool service(int waitMs);
    void tend();
    void promote();
    void forget(_ENetPeer* peer);
    void connectedAs(_ENetPeer* peer);

    TransportConfig config_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;  // the peer of the match, once connected (the joiner: also while connecting)
    bool connected_ = false;
    bool settled_ = false;       // the host plays with peer_: no other is taken
    int port_ = 0;
    std::deque<LinkEvent> events_;
    std::deque<Waiting> waiting_;           // the host: games connected while peer_ is in the handshake
    std::vector<_ENetPeer*> spectators_;    // the host: connected to watch
    std::deque<std::uintptr_t> newSpectators_;
    std::vector<std::uint32_t> pendingSince_;  // per ENet peer slot: when its request came, 0 if none
    std::int64_t lastReceivedMs_ = 0;       // when a datagram of peer_ was last delivered
    std::uint32_t packetsSeen_ = 0;         // the joiner: datagrams its socket had taken when last asked
};

}  // namespace net
