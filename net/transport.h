#pragma once
// The connection over ENet. The host listens and takes one peer only: once two games
// play, a third machine can neither connect nor get a datagram through (ENet matches
// every datagram to the peer by its address and id). Reliable messages go on channel 0,
// the keys sent again every frame unsequenced on channel 1, so a late datagram never
// holds up a newer one. Every datagram carries ENet's CRC-32, and ENet refuses packets
// larger than any message.

#include <deque>
#include <memory>
#include <string>

#include "net/link.h"
#include "net/net_limits.h"

struct _ENetHost;
struct _ENetPeer;

namespace net {

struct TransportConfig {
    bool host = true;               ///< listen (player 1), or connect (player 2)
    std::string bindAddress;        ///< the local address to use (the host listens on it); empty: every one
    int port = DEFAULT_PORT;        ///< host: the port to listen on, 0 for any free one; joiner: the host's port
    std::string hostName;           ///< joiner: the host's name or address
    int timeoutMs = 5000;           ///< a connection attempt, or a peer that stopped answering, is given up after this
    int closeWaitMs = 2000;         ///< close() waits at most this long for the peer to acknowledge what was sent
};

/// Splits --join's HOST[:PORT]. False with error set when the host is empty or the port
/// is not a number 1 ... 65535.
bool parseJoinTarget(const std::string& text, int defaultPort, std::string& host, int& port, std::string& error);

class EnetLink : public PeerLink {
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
    void close() override;
    void drop() override;

private:
    explicit EnetLink(const TransportConfig& config) : config_(config) {}
    void take(const void* enetEvent);
    bool service(int waitMs);

    TransportConfig config_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;  // the one peer, once connected (the joiner: also while connecting)
    bool connected_ = false;
    int port_ = 0;
    std::deque<LinkEvent> events_;
};

}  // namespace net
