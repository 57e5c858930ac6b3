// The ENet transport on loopback, both ends in this process. Ports are chosen by the
// system, since other test runs may be using any fixed one.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <enet/enet.h>

#include "net/transport.h"

namespace {

using Kind = net::LinkEvent::Kind;
using Clock = std::chrono::steady_clock;

std::unique_ptr<net::EnetLink> openHost(int timeoutMs = 5000) {
    net::TransportConfig c;
    c.host = true;
    c.bindAddress = "127.0.0.1";
    c.port = 0;
    c.timeoutMs = timeoutMs;
    c.peerTimeoutMs = timeoutMs;
    std::string error;
    auto link = net::EnetLink::open(c, error);
    EXPECT_TRUE(link) << error;
    return link;
}

std::unique_ptr<net::EnetLink> openJoiner(int port, int timeoutMs = 5000) {
    net::TransportConfig c;
    c.host = false;
    c.bindAddress = "127.0.0.1";
    c.hostName = "127.0.0.1";
    c.port = port;
    c.timeoutMs = timeoutMs;
    c.peerTimeoutMs = timeoutMs;
    std::string error;
    auto link = net::EnetLink::open(c, error);
    EXPECT_TRUE(link) << error;
    return link;
}

// Services every link until done() or the time is up; each event goes to onEvent with
// the index of its link. Returns done().
bool serviceUntil(const std::vector<net::EnetLink*>& links, int timeoutMs, const std::function<bool()>& done,
                  const std::function<void(std::size_t, const net::LinkEvent&)>& onEvent) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && Clock::now() < until) {
        // Each link is polled until it has no more, so one round can bring more events than done()
        // was waiting for.
        for (std::size_t i = 0; i < links.size(); ++i) {
            net::LinkEvent e;
            while (links[i]->poll(e)) onEvent(i, e);
        }
        // Only the first link sleeps; what reaches the others meanwhile is picked up in the next
        // round.
        links[0]->wait(2000);
    }
    // Asked again rather than assumed false, so that an event from the last round before the
    // deadline still counts.
    return done();
}

// A plain UDP socket on loopback: a third machine, or a port where no game answers.
struct RawSocket {
    // The port in the zeroed address is 0, so bind picks a free one and getsockname reads back
    // which. The socket holds that port until the destructor closes it.
    RawSocket() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~RawSocket() { close(fd); }
    void sendTo(int toPort, const std::vector<std::uint8_t>& bytes) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(toPort));
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    int fd;
    int port;
};

TEST(Transport, ParsesHostAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // The cases stand on both sides of the limits: 1 and 65535 pass, 0 and 65536 do not. A name
    // with no colon takes the default port, while a colon with nothing after it is an error. The
    // last case would be 4000 as a number, yet is refused for its ten digits.
    const Case cases[] = {
        {"example.org", true, "example.org", 28757}, {"10.0.0.2:4000", true, "10.0.0.2", 4000},
        {"h:65535", true, "h", 65535},               {"h:1", true, "h", 1},
        {"", false, "", 0},                           {":4000", false, "", 0},
        {"h:", false, "", 0},                         {"h:0", false, "", 0},
        {"h:65536", false, "", 0},                    {"h:12a", false, "", 0},
        {"h:-5", false, "", 0},                       {"h:0000004000", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host, error;
        int port = 0;
        EXPECT_EQ(net::parseJoinTarget(c.text, 28757, host, port, error), c.ok) << c.text;
        // The outputs are compared only on success; after a failure the test asks for no more than
        // some error text.
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Transport, HostAndJoinerExchangeReliableAndUnsequencedMessages) {
    auto host = openHost();
    ASSERT_TRUE(host);
    ASSERT_GT(host->port(), 0);
    auto join = openJoiner(host->port());
    ASSERT_TRUE(join);
    int connected = 0;
    std::vector<net::Bytes> atHost, atJoin;
    auto collect = [&](std::size_t i, const net::LinkEvent& e) {
        if (e.kind == Kind::Connected) ++connected;
        if (e.kind == Kind::Received) (i == 0 ? atHost : atJoin).push_back(e.bytes);
    };
    ASSERT_TRUE(serviceUntil({host.get(), join.get()}, 3000, [&] { return connected == 2; }, collect));
    join->send({1, 2, 3}, net::Delivery::Reliable);
    join->send({4}, net::Delivery::Unsequenced);
    host->send({9, 9}, net::Delivery::Reliable);
    join->flush();
    host->flush();
    ASSERT_TRUE(serviceUntil({host.get(), join.get()}, 3000, [&] { return atHost.size() == 2 && atJoin.size() == 1; },
                             collect));
    EXPECT_NE(std::find(atHost.begin(), atHost.end(), net::Bytes{1, 2, 3}), atHost.end());
    EXPECT_NE(std::find(atHost.begin(), atHost.end(), net::Bytes{4}), atHost.end());
    EXPECT_EQ(atJoin[0], (net::Bytes{9, 9}));

    // Closing waits for the host to take what was sent: the host runs meanwhile, as the
    // other machine would.
    join->send({7}, net::Delivery::Reliable);
    bool closed = false;
    std::thread closing([&] { join->close({}); });
    const bool heard = serviceUntil({host.get()}, 3000, [&] { return closed; }, [&](std::size_t, const net::LinkEvent& e) {
        if (e.kind == Kind::Received) atHost.push_back(e.bytes);
        if (e.kind == Kind::Closed) closed = true;
    });
    closing.join();
    ASSERT_TRUE(heard);
    EXPECT_EQ(atHost.back(), net::Bytes{7});
}

TEST(Transport, OnceTwoPlayNoThirdMachineGetsThrough) {
    auto host = openHost();
    ASSERT_TRUE(host);
    auto join = openJoiner(host->port());
    auto third = openJoiner(host->port());
    int hostConnected = 0, joinConnected = 0, thirdConnected = 0;
    std::vector<net::Bytes> atHost;
    auto collect = [&](std::size_t i, const net::LinkEvent& e) {
        if (e.kind == Kind::Connected) ++(i == 0 ? hostConnected : i == 1 ? joinConnected : thirdConnected);
        if (i == 0 && e.kind == Kind::Received) atHost.push_back(e.bytes);
    };
    // The first two connect and play; the third's request is not even read.
    ASSERT_TRUE(serviceUntil({host.get(), join.get()}, 3000, [&] { return hostConnected && joinConnected; }, collect));
    host->settle();
    serviceUntil({host.get(), join.get(), third.get()}, 1500, [] { return false; }, collect);
    EXPECT_EQ(hostConnected, 1);
    EXPECT_EQ(thirdConnected, 0);

    // Datagrams from elsewhere, even copies of ENet's own headers, deliver nothing.
    RawSocket raw;
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> junk(static_cast<std::size_t>(i % 60));
        for (std::size_t k = 0; k < junk.size(); ++k) junk[k] = static_cast<std::uint8_t>(i * 31 + k * 7);
        raw.sendTo(host->port(), junk);
    }
    join->send({5, 5}, net::Delivery::Reliable);
    join->flush();
    ASSERT_TRUE(serviceUntil({host.get(), join.get(), third.get()}, 3000, [&] { return !atHost.empty(); }, collect));
    EXPECT_EQ(atHost.size(), 1u);
    EXPECT_EQ(atHost[0], (net::Bytes{5, 5}));
}

TEST(Transport, APeerThatStopsAnsweringIsLostAfterTheTimeout) {
    auto host = openHost(1000);
    ASSERT_TRUE(host);
    auto join = openJoiner(host->port(), 1000);
    int connected = 0;
    ASSERT_TRUE(serviceUntil({host.get(), join.get()}, 3000, [&] { return connected == 2; },
                             [&](std::size_t, const net::LinkEvent& e) { connected += e.kind == Kind::Connected; }));
    // The joiner is never serviced again: it sends and acknowledges nothing.
    bool lost = false;
    const auto start = Clock::now();
    // Only the host is listed, which is what silences the joiner. The window of 4000 ms is longer
    // than the 2500 allowed below, so a loss that comes late fails on its time and not as a
    // missing event.
    serviceUntil({host.get()}, 4000, [&] { return lost; },
                 [&](std::size_t, const net::LinkEvent& e) { lost = lost || e.kind == Kind::Lost; });
    EXPECT_TRUE(lost);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
}

TEST(Transport, AJoinerWithNoHostFailsAfterTheTimeout) {
    // A bound port matters here: on a closed one the system could answer with an ICMP error, while
    // this one swallows the requests and leaves the timeout as the way to fail.
    RawSocket silent;  // holds the port, answers nothing
    auto join = openJoiner(silent.port, 1000);
    ASSERT_TRUE(join);
    bool failed = false;
    const auto start = Clock::now();
    serviceUntil({join.get()}, 4000, [&] { return failed; },
                 [&](std::size_t, const net::LinkEvent& e) { failed = failed || e.kind == Kind::ConnectFailed; });
    EXPECT_TRUE(failed);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
}

// A bare ENet client of its own, for what no game does: a connection request that is
// never completed (its sender never answers again), or a disconnection without the
// game's tag.
struct RawClient {
    explicit RawClient(int port) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, "127.0.0.1");
        host = enet_host_create(&local, 1, 2, 0, 0);
        host->checksum = enet_crc32;
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = static_cast<enet_uint16>(port);
        peer = enet_host_connect(host, &to, 2, 0x564F524Cu);  // the game's connect tag
        enet_host_flush(host);
    }
    ~RawClient() { enet_host_destroy(host); }
    bool serviceUntilConnected(int ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        for (ENetEvent e; Clock::now() < until;)
            if (enet_host_service(host, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) {
                enet_host_flush(host);  // the acknowledgement that completes it
                return true;
            }
        return false;
    }
    ENetHost* host;
    ENetPeer* peer;
};

struct StrayCase {
    const char* name;
    int strays;
    int joinWithinMs;
};

// Requests that are never completed hold a connection each for a while, never all: a
// game that connects after them is in at once, or after they are dropped.
TEST(Transport, ConnectionRequestsNeverCompletedKeepNoGameOut) {
    const StrayCase cases[] = {
        {"one stray request", 1, 1000},
        {"as many as the host holds", net::HOST_CONNECTIONS, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = openHost();
        ASSERT_TRUE(host);
        std::vector<std::unique_ptr<RawClient>> strays;
        for (int i = 0; i < c.strays; ++i) strays.push_back(std::make_unique<RawClient>(host->port()));
        // The host takes them in and answers into the void.
        serviceUntil({host.get()}, 200, [] { return false; }, [](std::size_t, const net::LinkEvent&) {});
        const auto start = Clock::now();
        auto join = openJoiner(host->port());
        int connected = 0;
        serviceUntil({host.get(), join.get()}, 8000, [&] { return connected == 2; },
                     [&](std::size_t, const net::LinkEvent& e) { connected += e.kind == Kind::Connected; });
        EXPECT_EQ(connected, 2);
        EXPECT_LE(Clock::now() - start, std::chrono::milliseconds(c.joinWithinMs));
    }
}

// A game that connects while another is in the handshake waits its turn, with what it
// sent meanwhile, and gets it when the first turns out to be no game to play with.
TEST(Transport, AGameThatConnectsDuringAHandshakeWaitsItsTurn) {
    auto host = openHost();
    ASSERT_TRUE(host);
    auto first = openJoiner(host->port());
    auto second = openJoiner(host->port());
    int hostConnected = 0, joinersConnected = 0;
    std::vector<net::Bytes> atHost;
    auto collect = [&](std::size_t i, const net::LinkEvent& e) {
        if (e.kind == Kind::Connected) ++(i == 0 ? hostConnected : joinersConnected);
        if (i == 0 && e.kind == Kind::Received) atHost.push_back(e.bytes);
    };
    const std::vector<net::EnetLink*> all{host.get(), first.get(), second.get()};
    ASSERT_TRUE(serviceUntil(all, 3000, [&] { return joinersConnected == 2 && hostConnected == 1; }, collect));
    serviceUntil(all, 300, [] { return false; }, collect);
    EXPECT_EQ(hostConnected, 1);
    first->send({1}, net::Delivery::Reliable);
    second->send({2}, net::Delivery::Reliable);
    first->flush();
    second->flush();
    serviceUntil(all, 500, [] { return false; }, collect);
    ASSERT_EQ(atHost, std::vector<net::Bytes>{net::Bytes{1}});
    host->drop();
    ASSERT_TRUE(serviceUntil(all, 1000, [&] { return atHost.size() == 2; }, collect));
    EXPECT_EQ(hostConnected, 2);
    EXPECT_EQ(atHost[1], net::Bytes{2});
}

TEST(Transport, ADisconnectionWithoutTheGamesGoodbyeIsNamedSo) {
    auto host = openHost();
    ASSERT_TRUE(host);
    RawClient client(host->port());
    int connected = 0;
    std::thread peer([&] { client.serviceUntilConnected(3000); });
    serviceUntil({host.get()}, 3000, [&] { return connected == 1; },
                 [&](std::size_t, const net::LinkEvent& e) { connected += e.kind == Kind::Connected; });
    peer.join();
    ASSERT_EQ(connected, 1);
    enet_peer_disconnect_now(client.peer, 0);
    Kind kind = Kind::Received;
    serviceUntil({host.get()}, 3000, [&] { return kind != Kind::Received; },
                 [&](std::size_t, const net::LinkEvent& e) { kind = e.kind; });
    EXPECT_EQ(kind, Kind::Dropped);
}

TEST(Transport, AHostOnAPortInUseSaysSo) {
    auto first = openHost();
    ASSERT_TRUE(first);
    net::TransportConfig c;
    c.bindAddress = "127.0.0.1";
    c.port = first->port();
    std::string error;
    EXPECT_FALSE(net::EnetLink::open(c, error));
    EXPECT_EQ(error, "cannot listen on port " + std::to_string(first->port()) + ": address in use");
}

}  // namespace
