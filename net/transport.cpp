#include "net/transport.h"

#include <enet/enet.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>

namespace net {
namespace {

// Sent with the connection request: a host takes no peer that does not send it.
constexpr enet_uint32 CONNECT_TAG = 0x564F524Cu;
// Sent with a disconnection that is meant; a peer that vanishes sends nothing.
constexpr enet_uint32 CLOSE_TAG = 0x42594521u;
constexpr std::size_t CHANNELS = 2;
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
constexpr enet_uint8 UNSEQUENCED_CHANNEL = 1;
// What a peer may have ENet hold for it, in bytes: a few hundred messages.
constexpr std::size_t MAX_WAITING_DATA = 64 * 1024;

bool enetReady() {
    static const bool ready = enet_initialize() == 0;
    return ready;
}

}  // namespace

bool parseJoinTarget(const std::string& text, int defaultPort, std::string& host, int& port, std::string& error) {
    const std::size_t colon = text.rfind(':');
    host = colon == std::string::npos ? text : text.substr(0, colon);
    port = defaultPort;
    if (host.empty()) {
        error = "no host in '" + text + "'";
        return false;
    }
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos ||
            std::atoi(digits.c_str()) < 1 || std::atoi(digits.c_str()) > 65535) {
            error = "bad port in '" + text + "'";
            return false;
        }
        port = std::atoi(digits.c_str());
    }
    return true;
}

std::unique_ptr<EnetLink> EnetLink::open(const TransportConfig& config, std::string& error) {
    if (!enetReady()) {
        error = "cannot start the network library";
        return nullptr;
    }
    std::unique_ptr<EnetLink> link(new EnetLink(config));
    ENetAddress local{};
    local.host = ENET_HOST_ANY;
    if (!config.bindAddress.empty() && enet_address_set_host_ip(&local, config.bindAddress.c_str()) != 0) {
        error = "cannot use the address " + config.bindAddress;
        return nullptr;
    }
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(config.port);
    if (config.host) {
        local.port = static_cast<enet_uint16>(config.port);
        errno = 0;
        link->host_ = enet_host_create(&local, 1, CHANNELS, 0, 0);
        if (!link->host_) {
            // The reason is what the socket's bind left in errno.
            const int reason = errno;
            error = "cannot listen on port " + std::to_string(config.port) + ": " +
                    (reason == EADDRINUSE ? std::string("address in use")
                                          : std::string(reason != 0 ? std::strerror(reason) : "no reason given"));
            return nullptr;
        }
        ENetAddress bound{};
        enet_socket_get_address(link->host_->socket, &bound);
        link->port_ = bound.port;
    } else {
        if (enet_address_set_host(&address, config.hostName.c_str()) != 0) {
            error = "cannot find host " + config.hostName;
            return nullptr;
        }
        // Any free port; on the given address only, when there is one.
        link->host_ = enet_host_create(config.bindAddress.empty() ? nullptr : &local, 1, CHANNELS, 0, 0);
        if (!link->host_) {
            error = "cannot open a network socket";
            return nullptr;
        }
        link->port_ = config.port;
    }
    link->host_->checksum = enet_crc32;
    link->host_->maximumPacketSize = MAX_DATAGRAM;
    link->host_->maximumWaitingData = MAX_WAITING_DATA;
    if (!config.host) {
        link->peer_ = enet_host_connect(link->host_, &address, CHANNELS, CONNECT_TAG);
        if (!link->peer_) {
            error = "cannot connect to " + config.hostName;
            return nullptr;
        }
        enet_peer_timeout(link->peer_, 0, config.timeoutMs, config.timeoutMs);
    }
    return link;
}

EnetLink::~EnetLink() {
    if (peer_) enet_peer_disconnect_now(peer_, CLOSE_TAG);
    if (host_) enet_host_destroy(host_);
}

void EnetLink::send(const Bytes& message, Delivery how) {
    if (!peer_ || !connected_) return;
    const bool reliable = how == Delivery::Reliable;
    ENetPacket* packet = enet_packet_create(message.data(), message.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(peer_, reliable ? RELIABLE_CHANNEL : UNSEQUENCED_CHANNEL, packet) != 0)
        enet_packet_destroy(packet);
}

void EnetLink::flush() { enet_host_flush(host_); }

void EnetLink::take(const void* enetEvent) {
    const ENetEvent& e = *static_cast<const ENetEvent*>(enetEvent);
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (config_.host && (e.data != CONNECT_TAG || peer_)) {
                // Not a game of ours, or a second peer slipping in: refused at once.
                enet_peer_reset(e.peer);
                return;
            }
            peer_ = e.peer;
            connected_ = true;
            enet_peer_timeout(peer_, 0, config_.timeoutMs, config_.timeoutMs);
            events_.push_back(LinkEvent{LinkEvent::Kind::Connected, {}});
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            if (e.peer == peer_ && connected_ && e.packet->dataLength <= static_cast<std::size_t>(MAX_DATAGRAM))
                events_.push_back(
                    LinkEvent{LinkEvent::Kind::Received, Bytes(e.packet->data, e.packet->data + e.packet->dataLength)});
            enet_packet_destroy(e.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (e.peer != peer_) return;
            peer_ = nullptr;
            if (!connected_) {
                events_.push_back(LinkEvent{LinkEvent::Kind::ConnectFailed, {}});
            } else {
                events_.push_back(
                    LinkEvent{e.data == CLOSE_TAG ? LinkEvent::Kind::Closed : LinkEvent::Kind::Lost, {}});
            }
            connected_ = false;
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

bool EnetLink::service(int waitMs) {
    ENetEvent e;
    const int got = enet_host_service(host_, &e, static_cast<enet_uint32>(waitMs));
    if (got > 0) take(&e);
    return got > 0;
}

bool EnetLink::poll(LinkEvent& event) {
    // Each service call hands out at most one event: keep going while there are any.
    while (events_.empty() && service(0)) {
    }
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

void EnetLink::wait(std::int64_t waitUs) {
    if (!events_.empty() || waitUs <= 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(waitUs);
    if (waitUs >= 1000 && service(static_cast<int>(waitUs / 1000))) return;
    // ENet waits in whole milliseconds; the rest is slept.
    std::this_thread::sleep_until(until);
}

void EnetLink::close() {
    if (!peer_) return;
    enet_host_flush(host_);
    // Until the peer has acknowledged everything reliable: then it has our last word
    // (a Bye, a Refuse), and the disconnection itself need not wait for an answer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.closeWaitMs);
    while (peer_ && connected_ && std::chrono::steady_clock::now() < until &&
           !(enet_list_empty(&peer_->outgoingCommands) && enet_list_empty(&peer_->sentReliableCommands))) {
        ENetEvent e;
        if (enet_host_service(host_, &e, 10) <= 0) continue;
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == peer_) peer_ = nullptr;
    }
    if (peer_) enet_peer_disconnect_now(peer_, CLOSE_TAG);
    peer_ = nullptr;
    connected_ = false;
    events_.clear();
}

void EnetLink::drop() {
    if (peer_) enet_peer_disconnect_now(peer_, CLOSE_TAG);
    peer_ = nullptr;
    connected_ = false;
    events_.clear();
}

}  // namespace net
