#include "net/transport.h"

#include <enet/enet.h>
#include <enet/protocol.h>
#include <enet/time.h>

#include <algorithm>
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
// Sent with the connection request of a spectator.
constexpr enet_uint32 SPECTATE_TAG = 0x56574154u;
// Sent with a disconnection that is meant; a peer that vanishes sends nothing.
constexpr enet_uint32 CLOSE_TAG = 0x42594521u;
constexpr std::size_t CHANNELS = 2;
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
constexpr enet_uint8 UNSEQUENCED_CHANNEL = 1;
// What a peer may have ENet hold for it, in bytes: a few hundred messages.
constexpr std::size_t MAX_WAITING_DATA = 64 * 1024;
// Messages kept of a game that waits its turn: its greeting and the first few after it.
constexpr std::size_t MAX_WAITING_EVENTS = 32;

// Sends of the farewell message while close() waits, in milliseconds apart.
constexpr int LAST_WORD_EVERY_MS = 100;

// ENet is started on the first call and the result is remembered, so a failed start is not tried
// again.
bool enetReady() {
    static const bool ready = enet_initialize() == 0;
    return ready;
}

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// No wait between two sends of one reliable message longer than the cap (or twice the
// round trip, on a link slower than that): ENet itself doubles it at every loss.
void capResends(ENetPeer* peer) {
    const enet_uint32 cap = std::max<enet_uint32>(RESEND_CAP_MS, 2 * peer->roundTripTime);
    for (ENetList* list : {&peer->sentReliableCommands, &peer->outgoingCommands}) {
        for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
            if (command->roundTripTimeout > cap) command->roundTripTimeout = cap;
        }
    }
    if (enet_list_empty(&peer->sentReliableCommands)) return;
    const auto* first = reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&peer->sentReliableCommands));
    const enet_uint32 due = first->sentTime + first->roundTripTimeout;
    if (ENET_TIME_LESS(due, peer->nextTimeout)) peer->nextTimeout = due;
}

// Whether a datagram from an unknown address is a spectator's connection request.
bool spectatorRequest(const enet_uint8* data, std::size_t size) {
    if (size < 2) return false;
    const enet_uint16 peerID = static_cast<enet_uint16>(data[0] << 8 | data[1]);
    if ((peerID & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) ||
        (peerID & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return false;
    // The header, with its time when sent, then the CRC-32 every datagram here carries.
    const std::size_t at = ((peerID & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2) + 4;
    if (size < at + sizeof(ENetProtocolConnect)) return false;
    ENetProtocolConnect connect;
    std::memcpy(&connect, data + at, sizeof connect);
    return (connect.header.command & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT &&
           ENET_NET_TO_HOST_32(connect.data) == SPECTATE_TAG;
}

// Once the host plays, a datagram from any address but its peers' is not even read, but
// for a spectator's request: no third player gets as far as ENet's own handshake.
int ENET_CALLBACK onlyThePeers(ENetHost* host, ENetEvent*) {
    for (std::size_t i = 0; i < host->peerCount; ++i) {
        const ENetPeer& p = host->peers[i];
        if (p.state != ENET_PEER_STATE_DISCONNECTED && p.address.host == host->receivedAddress.host &&
            p.address.port == host->receivedAddress.port)
            return 0;
    }
    return spectatorRequest(host->receivedData, host->receivedDataLength) ? 0 : 1;
}

bool pending(const ENetPeer& peer) {
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING;
}

}  // namespace

// Splits at the last colon: "box:7000" gives "box" and 7000, "box" alone keeps defaultPort, and
// "box:" is a bad port. The outputs may already have been changed when it returns false.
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
        // Five digits at most keep atoi within an int; 70000 passes that test and fails the range
        // check.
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
        link->host_ = enet_host_create(&local, HOST_CONNECTIONS + MAX_SPECTATORS, CHANNELS, 0, 0);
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
    link->pendingSince_.assign(link->host_->peerCount, 0);
    if (!config.host) {
        link->peer_ = enet_host_connect(link->host_, &address, CHANNELS, config.spectate ? SPECTATE_TAG : CONNECT_TAG);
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
    for (Waiting& w : waiting_) enet_peer_disconnect_now(w.peer, CLOSE_TAG);
    for (ENetPeer* s : spectators_) enet_peer_disconnect_now(s, CLOSE_TAG);
    if (host_) enet_host_destroy(host_);
}

void EnetLink::send(const Bytes& message, Delivery how) {
    if (!peer_ || !connected_) return;
    const bool reliable = how == Delivery::Reliable;
    ENetPacket* packet = enet_packet_create(message.data(), message.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    // ENet owns the packet once the send succeeds; after a failure it is still ours to free.
    if (packet && enet_peer_send(peer_, reliable ? RELIABLE_CHANNEL : UNSEQUENCED_CHANNEL, packet) != 0)
        enet_packet_destroy(packet);
}

void EnetLink::flush() { enet_host_flush(host_); }

void EnetLink::connectedAs(ENetPeer* peer) {
    peer_ = peer;
    connected_ = true;
    lastReceivedMs_ = nowMs();
    enet_peer_timeout(peer_, 0, config_.peerTimeoutMs, config_.peerTimeoutMs);
    events_.push_back(LinkEvent{LinkEvent::Kind::Connected, {}});
}

void EnetLink::take(const void* enetEvent) {
    const ENetEvent& e = *static_cast<const ENetEvent*>(enetEvent);
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (!config_.host) {
                if (e.peer == peer_) connectedAs(e.peer);
                return;
            }
            if (e.data == SPECTATE_TAG) {
                if (spectators_.size() >= static_cast<std::size_t>(MAX_SPECTATORS)) {
                    enet_peer_reset(e.peer);
                    return;
                }
                enet_peer_timeout(e.peer, 0, config_.peerTimeoutMs, config_.peerTimeoutMs);
                spectators_.push_back(e.peer);
                newSpectators_.push_back(reinterpret_cast<std::uintptr_t>(e.peer));
                return;
            }
            if (e.data != CONNECT_TAG || settled_ || (peer_ && waiting_.size() + 1 >= HOST_CONNECTIONS)) {
                // Not a game of ours, a machine after the match began, or no room left.
                enet_peer_reset(e.peer);
                return;
            }
            if (!peer_) {
                connectedAs(e.peer);
            } else {
                // Its turn comes if the game in the handshake turns out to be no game to play with.
                enet_peer_timeout(e.peer, 0, config_.peerTimeoutMs, config_.peerTimeoutMs);
                waiting_.push_back(Waiting{e.peer, {}});
            }
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            if (e.packet->dataLength <= static_cast<std::size_t>(MAX_DATAGRAM)) {
                LinkEvent received{LinkEvent::Kind::Received, Bytes(e.packet->data, e.packet->data + e.packet->dataLength)};
                if (e.peer == peer_ && connected_) {
                    lastReceivedMs_ = nowMs();
                    events_.push_back(std::move(received));
                } else {
                    for (Waiting& w : waiting_)
                        if (w.peer == e.peer && w.events.size() < MAX_WAITING_EVENTS) w.events.push_back(std::move(received));
                }
            }
            enet_packet_destroy(e.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (e.peer != peer_) {
                forget(e.peer);
                spectators_.erase(std::remove(spectators_.begin(), spectators_.end(), e.peer), spectators_.end());
                return;
            }
            peer_ = nullptr;
            if (!connected_) {
                events_.push_back(LinkEvent{LinkEvent::Kind::ConnectFailed, {}});
            } else if (e.data == CLOSE_TAG) {
                events_.push_back(LinkEvent{LinkEvent::Kind::Closed, {}});
            } else {
                // ENet gives a peer up only after peerTimeoutMs of silence; before that an
                // untagged disconnection is the other side's own doing.
                const bool silent = nowMs() - lastReceivedMs_ >= config_.peerTimeoutMs;
                events_.push_back(LinkEvent{silent ? LinkEvent::Kind::Lost : LinkEvent::Kind::Dropped, {}});
            }
            connected_ = false;
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

void EnetLink::forget(ENetPeer* peer) {
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [peer](const Waiting& w) { return w.peer == peer; }),
                   waiting_.end());
}

void EnetLink::tend() {
    const std::uint32_t now = static_cast<std::uint32_t>(nowMs()) | 1u;  // never 0, which means none
    std::size_t used = 0, oldest = host_->peerCount;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& peer = host_->peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            pendingSince_[i] = 0;
            continue;
        }
        ++used;
        capResends(&peer);
        if (!config_.host || !pending(peer)) {
            pendingSince_[i] = 0;
            continue;
        }
        if (pendingSince_[i] == 0) pendingSince_[i] = now;
        if (now - pendingSince_[i] >= static_cast<std::uint32_t>(PENDING_LIMIT_MS)) {
            // A request whose sender never completed ENet's own handshake: its slot is freed.
            enet_peer_reset(&peer);
            pendingSince_[i] = 0;
            --used;
        } else if (oldest == host_->peerCount || now - pendingSince_[i] > now - pendingSince_[oldest]) {
            oldest = i;
        }
    }
    if (config_.host && used + 1 >= host_->peerCount && oldest < host_->peerCount) {
        enet_peer_reset(&host_->peers[oldest]);
        pendingSince_[oldest] = 0;
    }
}

bool EnetLink::heardAnything() {
    if (config_.host || !peer_) return false;
    const bool heard = host_->totalReceivedPackets != packetsSeen_;
    packetsSeen_ = host_->totalReceivedPackets;
    return heard;
}

bool EnetLink::service(int waitMs) {
    ENetEvent e;
    const int got = enet_host_service(host_, &e, static_cast<enet_uint32>(waitMs));
    if (got > 0) take(&e);
    tend();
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
    // Fixed before servicing, so both waits share one deadline: 2500 us is up to 2 ms in ENet,
    // then sleep for the remainder.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(waitUs);
    if (waitUs >= 1000 && service(static_cast<int>(waitUs / 1000))) return;
    // ENet waits in whole milliseconds; the rest is slept.
    std::this_thread::sleep_until(until);
}

void EnetLink::close(const Bytes& lastWord) {
    for (Waiting& w : waiting_) enet_peer_disconnect_now(w.peer, CLOSE_TAG);
    waiting_.clear();
    if (!peer_) return;
    enet_host_flush(host_);
    // Until the peer has acknowledged everything reliable: then it has our last word
    // (a Bye, a Refuse), and the disconnection itself need not wait for an answer.
    const std::int64_t start = nowMs();
    std::int64_t nextWord = start + LAST_WORD_EVERY_MS;
    // The spectators' last frames and goodbye are waited for in the same time.
    const auto spectatorsDone = [this] {
        for (ENetPeer* s : spectators_)
            if (!(enet_list_empty(&s->outgoingCommands) && enet_list_empty(&s->sentReliableCommands))) return false;
        return true;
    };
    while (peer_ && connected_ && nowMs() - start < config_.closeWaitMs &&
           !(enet_list_empty(&peer_->outgoingCommands) && enet_list_empty(&peer_->sentReliableCommands) &&
             spectatorsDone())) {
        if (!lastWord.empty() && nowMs() >= nextWord) {
            send(lastWord, Delivery::Unsequenced);
            enet_host_flush(host_);
            nextWord += LAST_WORD_EVERY_MS;
        }
        ENetEvent e;
        const int got = enet_host_service(host_, &e, 10);
        tend();
        if (got <= 0) continue;
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (e.type == ENET_EVENT_TYPE_CONNECT && e.peer != peer_) enet_peer_reset(e.peer);
        if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == peer_) peer_ = nullptr;
    }
    if (peer_) enet_peer_disconnect_now(peer_, CLOSE_TAG);
    for (ENetPeer* s : spectators_) enet_peer_disconnect_now(s, CLOSE_TAG);
    spectators_.clear();
    peer_ = nullptr;
    connected_ = false;
    events_.clear();
}

void EnetLink::drop() {
    if (peer_) enet_peer_disconnect_now(peer_, CLOSE_TAG);
    peer_ = nullptr;
    connected_ = false;
    events_.clear();
    promote();
}

void EnetLink::promote() {
    // The next game that connected meanwhile, with what it has sent so far.
    while (!peer_ && !waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        if (next.peer->state != ENET_PEER_STATE_CONNECTED) continue;
        connectedAs(next.peer);
        for (LinkEvent& e : next.events) events_.push_back(std::move(e));
    }
}

bool EnetLink::newSpectator(std::uintptr_t& id) {
    while (!newSpectators_.empty()) {
        id = newSpectators_.front();
        newSpectators_.pop_front();
        if (hasSpectator(id)) return true;
    }
    return false;
}

bool EnetLink::hasSpectator(std::uintptr_t id) const {
    return std::find(spectators_.begin(), spectators_.end(), reinterpret_cast<ENetPeer*>(id)) != spectators_.end();
}

void EnetLink::sendToSpectator(std::uintptr_t id, const Bytes& message) {
    if (!hasSpectator(id)) return;
    ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(reinterpret_cast<ENetPeer*>(id), RELIABLE_CHANNEL, packet) != 0)
        enet_packet_destroy(packet);
}

std::size_t EnetLink::spectatorBacklog(std::uintptr_t id) const {
    if (!hasSpectator(id)) return 0;
    ENetPeer* s = reinterpret_cast<ENetPeer*>(id);
    return enet_list_size(&s->outgoingCommands) + enet_list_size(&s->sentReliableCommands);
}

void EnetLink::dropSpectator(std::uintptr_t id) {
    if (!hasSpectator(id)) return;
    enet_peer_disconnect_now(reinterpret_cast<ENetPeer*>(id), CLOSE_TAG);
    spectators_.erase(std::remove(spectators_.begin(), spectators_.end(), reinterpret_cast<ENetPeer*>(id)),
                      spectators_.end());
}

void EnetLink::settle() {
    if (!config_.host) return;
    settled_ = true;
    for (Waiting& w : waiting_) enet_peer_disconnect_now(w.peer, CLOSE_TAG);
    waiting_.clear();
    for (std::size_t i = 0; i < host_->peerCount; ++i)
        if (&host_->peers[i] != peer_ && host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED &&
            std::find(spectators_.begin(), spectators_.end(), &host_->peers[i]) == spectators_.end())
            enet_peer_reset(&host_->peers[i]);
    host_->intercept = onlyThePeers;
}

}  // namespace net
