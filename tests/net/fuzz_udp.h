#pragma once
// Plain UDP on loopback for the datagram fuzzer: a socket of its own (a third machine),
// and a proxy that sits between its own ENet client and the host, keeping a copy of
// every datagram the client sent so that it can send them again, whole or damaged, from
// the very address the host knows as its peer.

#include <cstdint>
#include <vector>

#include "net/byte_io.h"

namespace fuzz {

/// A non-blocking UDP socket bound to 127.0.0.1 on a port the system chose.
class UdpSocket {
public:
    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    int port() const { return port_; }
    /// Sends to 127.0.0.1:toPort; true when the system took it.
    bool sendTo(int toPort, const net::Bytes& bytes) const;
    /// The next datagram waiting, with the port it came from; false when there is none.
    bool receive(net::Bytes& bytes, int& fromPort) const;

private:
    int fd_ = -1;
    int port_ = 0;
};

/// Forwards between a client on loopback and the host's port, both ways.
class CapturingProxy {
public:
    explicit CapturingProxy(int hostPort) : hostPort_(hostPort) {}

    /// The port the client connects to.
    int clientSidePort() const { return front_.port(); }
    /// Forwards everything waiting, keeping what the client sent.
    void pump();
    /// The client's datagrams so far, oldest first (the most recent few thousand).
    const std::vector<net::Bytes>& captured() const { return captured_; }
    /// How many datagrams of the client's have been forwarded.
    std::int64_t forwarded() const { return forwarded_; }
    /// Sends bytes to the host from the address the host sees as the client's.
    bool sendAsClient(const net::Bytes& bytes) const { return back_.sendTo(hostPort_, bytes); }

private:
    int hostPort_;
    UdpSocket front_;  // faces the client
    UdpSocket back_;   // faces the host
    int clientPort_ = 0;
    std::vector<net::Bytes> captured_;
    std::int64_t forwarded_ = 0;
};

}  // namespace fuzz
