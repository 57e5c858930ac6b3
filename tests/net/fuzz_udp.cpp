/*
 * Passes datagrams between two loopback sockets, one facing the client and one facing the host,
 * and stores the client's on the way. Since the host sees only the back socket's address, stored
 * or altered copies sent from there look like the client's own.
 */
#include "fuzz_udp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace fuzz {
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
}

constexpr std::size_t MAX_CAPTURED = 4000;

}  // namespace

UdpSocket::UdpSocket() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = loopback(0);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("cannot bind a UDP socket on loopback");
    // pump() reads until receive() returns false, so a blocking socket would hang it once the
    // queue is empty.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
}

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) close(fd_);
}

bool UdpSocket::sendTo(int toPort, const net::Bytes& bytes) const {
    const sockaddr_in a = loopback(toPort);
    return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) >= 0;
}

bool UdpSocket::receive(net::Bytes& bytes, int& fromPort) const {
    // Larger than any UDP payload, so nothing is cut off; an empty datagram still counts as
    // received, with got at 0.
    bytes.resize(65536);
    sockaddr_in a{};
    socklen_t n = sizeof a;
    const ssize_t got = recvfrom(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), &n);
    if (got < 0) return false;
    bytes.resize(static_cast<std::size_t>(got));
    fromPort = ntohs(a.sin_port);
    return true;
}

void CapturingProxy::pump() {
    net::Bytes b;
    int from = 0;
    while (front_.receive(b, from)) {
        // The first sender is taken as the client for good; datagrams from other ports are read
        // and dropped.
        if (clientPort_ == 0) clientPort_ = from;
        if (from != clientPort_) continue;
        back_.sendTo(hostPort_, b);
        ++forwarded_;
        // At 4000 the oldest 2000 go at once, sparing a shift of the whole vector per datagram.
        if (captured_.size() >= MAX_CAPTURED) captured_.erase(captured_.begin(), captured_.begin() + MAX_CAPTURED / 2);
        captured_.push_back(b);
    }
    while (back_.receive(b, from))
        if (from == hostPort_ && clientPort_ != 0) front_.sendTo(clientPort_, b);
}

}  // namespace fuzz
