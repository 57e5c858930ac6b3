#pragma once
// Two sessions' links joined in memory, on a clock the test moves: each datagram is
// delivered after a delay drawn at random, or lost, or delivered twice, so datagrams
// also overtake each other. Reliable messages arrive in order and are never lost, as
// ENet's do. The network can be cut, as if a cable were pulled.

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "net/link.h"

namespace fake {

/// What one direction of the network does to datagrams.
struct Conditions {
    std::int64_t minDelayUs = 0;
    std::int64_t maxDelayUs = 0;
    double loss = 0;       ///< share of unsequenced datagrams lost
    double duplicate = 0;  ///< share of unsequenced datagrams delivered twice
    /// The first reliable messages arrive this much later, as after the library's resends
    /// of them were lost; the ones after wait their turn behind them.
    std::int64_t reliableLateUs = 0;
    int reliableLateCount = 0;
};

class Network;

/// One end of the network.
class Endpoint : public net::PeerLink {
public:
    void send(const net::Bytes& message, net::Delivery how) override;
    void flush() override {}
    bool poll(net::LinkEvent& event) override;
    void wait(std::int64_t) override {}
    void close(const net::Bytes& lastWord) override;
    /// Like close(), but a later Connected opens this end again: the host waiting anew.
    void drop() override { close({}); }

    /// Messages this end has sent, as sent.
    std::vector<net::Bytes> sent;
    /// Makes the other end's next poll() return this datagram at once (a forged or damaged one).
    void inject(const net::Bytes& bytes);

private:
    friend class Network;
    Network* network_ = nullptr;
    int side_ = 0;
    bool closed_ = false;
    std::deque<net::LinkEvent> inbox_;
};

class Network {
public:
    Network(const Conditions& aToB, const Conditions& bToA, std::uint32_t seed);
    Endpoint& a() { return ends_[0]; }
    Endpoint& b() { return ends_[1]; }

    /// Both ends see the other connected after the delay of each direction.
    void connect();
    /// Moves the clock to nowUs and delivers every datagram due by then.
    void advance(std::int64_t nowUs);
    /// While cut, every unsequenced datagram is lost; reliable ones are held and sent
    /// when the cut ends, as ENet sends them again until they arrive.
    void cut(bool on);
    std::int64_t now() const { return now_; }

private:
    friend class Endpoint;
    struct InFlight {
        std::int64_t atUs;
        int to;
        net::LinkEvent event;
    };
    void post(int from, net::LinkEvent event, bool reliable);
    std::int64_t delay(int from);

    Endpoint ends_[2];
    Conditions conditions_[2];
    std::mt19937 random_;
    std::int64_t now_ = 0;
    std::int64_t lastReliable_[2] = {0, 0};
    int reliableSent_[2] = {0, 0};
    std::int64_t connectedAt_[2] = {0, 0};  // when each end hears of the connection
    bool cut_ = false;
    std::vector<std::pair<int, net::LinkEvent>> held_;  // reliable ones sent during a cut, by sender
    std::vector<InFlight> flying_;
};

}  // namespace fake
