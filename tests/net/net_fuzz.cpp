// vorlanth-net-fuzz: sends a host of the toy game well over a hundred thousand bad
// datagrams, then plays a whole match with it while sending more, and writes the frames
// they decided, so the test can check the host came through and played correctly.
//
//   while the host waits: raw garbage at its port, and ENet connections that say
//                         nothing but damaged messages (the host must drop each one)
//   in the match:         every frame, over the real connection, damaged copies of our
//                         own messages and messages that do not fit the match; from the
//                         address the host knows as ours, our earlier datagrams again,
//                         whole and damaged; from a third address, garbage and the same
//                         copies; and now and then a third ENet client trying to connect
//
// With --proxy it plays no match of its own: after the waiting host's share it forwards
// between the host and a real joiner (its port is the first line of standard output),
// and attacks every frame period from the joiner's address and a third one as above,
// for --bursts periods; it ends once the joiner has been silent for two seconds.

#include <getopt.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <thread>

#include "fuzz_damage.h"
#include "fuzz_udp.h"
#include "net/data_hash.h"
#include "net/net_session.h"
#include "net/protocol.h"
#include "net/transport.h"
#include "toy_game.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

struct Counts {
    std::int64_t raw = 0;       // plain UDP datagrams, from the third address or ours
    std::int64_t messages = 0;  // damaged or misfit messages over ENet, each its own datagram
    std::int64_t replays = 0;   // captured datagrams sent again whole
    std::int64_t thirdConnected = 0;
    std::int64_t total() const { return raw + messages + replays; }
};

// Our session's link, keeping what the session sent so the fuzzer can damage copies.
class RecordingLink : public net::PeerLink {
public:
    explicit RecordingLink(net::EnetLink& inner) : inner_(inner) {}
    void send(const net::Bytes& message, net::Delivery how) override {
        recent.push_back(message);
        if (recent.size() > 64) recent.pop_front();
        inner_.send(message, how);
    }
    void flush() override { inner_.flush(); }
    void settle() override { inner_.settle(); }
    bool heardAnything() override { return inner_.heardAnything(); }
    bool poll(net::LinkEvent& event) override { return inner_.poll(event); }
    void wait(std::int64_t waitUs) override { inner_.wait(waitUs); }
    void close(const net::Bytes& lastWord) override { inner_.close(lastWord); }
    void drop() override { inner_.drop(); }
    /// Sends bytes of the fuzzer's own as a datagram of its own.
    void sendOwn(const net::Bytes& bytes, net::Delivery how) {
        inner_.send(bytes, how);
        inner_.flush();
    }
    std::deque<net::Bytes> recent;

private:
    net::EnetLink& inner_;
};

std::unique_ptr<net::EnetLink> joinAt(int port, int timeoutMs) {
    net::TransportConfig c;
    c.host = false;
    c.bindAddress = "127.0.0.1";
    c.hostName = "127.0.0.1";
    c.port = port;
    c.timeoutMs = timeoutMs;
    c.closeWaitMs = 200;
    std::string error;
    auto link = net::EnetLink::open(c, error);
    if (!link) std::cerr << "vorlanth-net-fuzz: " << error << "\n";
    return link;
}

// While the host waits: garbage at its port, then connections that only say nonsense.
void lobby(int port, int rawCount, int connections, const net::Hello& hello, fuzz::Random& random, Counts& counts) {
    fuzz::UdpSocket third;
    for (int i = 0; i < rawCount; ++i) {
        third.sendTo(port, fuzz::garbage(random));
        ++counts.raw;
        if (i % 200 == 199) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const net::Bytes bases[] = {net::encode(hello), net::encode(net::InputMessage{0, 0, 0, 1, {1, 2, 3}}),
                                net::encode(net::Ping{1})};
    for (int c = 0; c < connections; ++c) {
        auto link = joinAt(port, 1000);
        if (!link) continue;
        net::LinkEvent e;
        bool connected = false, dropped = false;
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (!connected && Clock::now() < until) {
            while (link->poll(e)) connected = connected || e.kind == net::LinkEvent::Kind::Connected;
            link->wait(1000);
        }
        if (!connected) continue;
        for (int k = 0; k < 10; ++k) {
            const net::Bytes b = fuzz::damaged(bases[k % 3], random);
            if (!fuzz::harmlessInHandshake(b)) continue;
            link->send(b, k % 2 ? net::Delivery::Reliable : net::Delivery::Unsequenced);
            link->flush();
            ++counts.messages;
        }
        const auto dropBy = Clock::now() + std::chrono::milliseconds(300);
        while (!dropped && Clock::now() < dropBy) {
            while (link->poll(e)) dropped = dropped || e.kind != net::LinkEvent::Kind::Received;
            link->wait(1000);
        }
    }
}

// One frame's worth of attack during the match. Without a session and link of our own
// (a proxy for another joiner), only what comes from the captured datagrams and a third
// address.
void burst(const net::NetSession* session, RecordingLink* link, fuzz::CapturingProxy& proxy, fuzz::UdpSocket& third,
           int hostPort, int perFrame, fuzz::Random& random, Counts& counts) {
    if (session && link) {
        for (const net::Bytes& b : fuzz::misfits(*session, random)) {
            link->sendOwn(b, random() % 4 ? net::Delivery::Unsequenced : net::Delivery::Reliable);
            ++counts.messages;
        }
    }
    const auto& captured = proxy.captured();
    for (int i = 0; i < perFrame; ++i) {
        switch (link ? random() % 5 : 1 + random() % 4) {
            case 0:
                if (!link->recent.empty()) {
                    const net::Bytes b = fuzz::damaged(link->recent[random() % link->recent.size()], random);
                    if (fuzz::harmlessInMatch(b)) {
                        link->sendOwn(b, random() % 4 ? net::Delivery::Unsequenced : net::Delivery::Reliable);
                        ++counts.messages;
                    }
                }
                break;
            case 1:
                if (!captured.empty()) {
                    proxy.sendAsClient(captured[random() % captured.size()]);
                    ++counts.replays;
                }
                break;
            case 2:
                if (!captured.empty()) {
                    proxy.sendAsClient(fuzz::damaged(captured[random() % captured.size()], random));
                    ++counts.raw;
                }
                break;
            case 3:
                if (!captured.empty()) {
                    third.sendTo(hostPort, captured[random() % captured.size()]);
                    ++counts.replays;
                }
                break;
            default:
                third.sendTo(hostPort, fuzz::garbage(random));
                ++counts.raw;
                break;
        }
    }
}

void report(const Counts& counts) {
    std::cout << "fuzz: " << counts.total() << " datagrams (raw " << counts.raw << ", messages over ENet "
              << counts.messages << ", replays " << counts.replays << "), third connections " << counts.thirdConnected
              << "\n";
}

// Forwards for a joiner of the host's own kind and attacks around it, as long as it plays.
int proxyFor(fuzz::CapturingProxy& proxy, fuzz::UdpSocket& third, int hostPort, std::int64_t bursts, int perFrame,
             std::int64_t giveUpAt, fuzz::Random& random, Counts& counts) {
    std::cout << proxy.clientSidePort() << std::endl;
    constexpr std::int64_t PERIOD_US = 1000000 / 70;
    constexpr std::int64_t SILENT_US = 2000000;
    std::int64_t lastHeardUs = 0, nextBurstUs = 0, seen = 0, done = 0;
    std::unique_ptr<net::EnetLink> intruder;
    while (nowUs() < giveUpAt) {
        proxy.pump();
        const std::int64_t now = nowUs();
        if (proxy.forwarded() != seen) {
            seen = proxy.forwarded();
            lastHeardUs = now;
        }
        if (lastHeardUs && now - lastHeardUs > SILENT_US) {
            intruder.reset();
            report(counts);
            return 0;
        }
        if (lastHeardUs && done < bursts && now >= nextBurstUs) {
            burst(nullptr, nullptr, proxy, third, hostPort, perFrame, random, counts);
            if (++done % 100 == 0) intruder = joinAt(hostPort, 1000);
            nextBurstUs = now + PERIOD_US;
        }
        if (intruder) {
            for (net::LinkEvent e; intruder->poll(e);) counts.thirdConnected += e.kind == net::LinkEvent::Kind::Connected;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    std::cerr << "vorlanth-net-fuzz: gave up as a proxy\n";
    report(counts);
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    enum { TO = 1000, KEYS, FRAMES, SEED, RAW, CONNECTS, PER_FRAME, DATA, TRACE, MAX, PROXY, BURSTS };
    const option options[] = {{"to", required_argument, nullptr, TO},         {"keys", required_argument, nullptr, KEYS},
                              {"frames", required_argument, nullptr, FRAMES}, {"seed", required_argument, nullptr, SEED},
                              {"raw", required_argument, nullptr, RAW},       {"connects", required_argument, nullptr, CONNECTS},
                              {"per-frame", required_argument, nullptr, PER_FRAME}, {"data", required_argument, nullptr, DATA},
                              {"trace", required_argument, nullptr, TRACE},   {"max-seconds", required_argument, nullptr, MAX},
                              {"proxy", no_argument, nullptr, PROXY},         {"bursts", required_argument, nullptr, BURSTS},
                              {nullptr, 0, nullptr, 0}};
    int port = 0, rawCount = 30000, connections = 150, perFrame = 50;
    std::uint32_t keySeed = 2, seed = 1;
    std::int64_t frames = 1400, maxSeconds = 90, bursts = 1000;
    bool proxyOnly = false;
    std::string dataPath, tracePath;
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
            case TO: port = std::atoi(optarg); break;
            case KEYS: keySeed = static_cast<std::uint32_t>(std::strtoul(optarg, nullptr, 10)); break;
            case FRAMES: frames = std::atoll(optarg); break;
            case SEED: seed = static_cast<std::uint32_t>(std::strtoul(optarg, nullptr, 10)); break;
            case RAW: rawCount = std::atoi(optarg); break;
            case CONNECTS: connections = std::atoi(optarg); break;
            case PER_FRAME: perFrame = std::atoi(optarg); break;
            case DATA: dataPath = optarg; break;
            case TRACE: tracePath = optarg; break;
            case MAX: maxSeconds = std::atoll(optarg); break;
            case PROXY: proxyOnly = true; break;
            case BURSTS: bursts = std::atoll(optarg); break;
            default:
                std::cerr << "usage: vorlanth-net-fuzz --to PORT [--keys SEED] [--frames N] [--seed N] [--raw N]\n"
                             "       [--connects N] [--per-frame N] [--data PATH] [--trace PATH] [--max-seconds N]\n"
                             "       [--proxy [--bursts N]]\n";
                return 2;
        }
    }
    if (port <= 0) {
        std::cerr << "vorlanth-net-fuzz: --to PORT is needed\n";
        return 2;
    }
    // The terms of the toy player's defaults: the match must be allowed to start.
    net::MatchTerms terms;
    terms.player = 2;
    terms.version = "toy";
    terms.seed = 1;
    if (!dataPath.empty() && !net::hashFile(dataPath, terms.dataHash)) {
        std::cerr << "vorlanth-net-fuzz: cannot read " << dataPath << "\n";
        return 1;
    }
    fuzz::Random random(seed);
    Counts counts;
    const std::int64_t giveUpAt = nowUs() + maxSeconds * 1000000;

    lobby(port, rawCount, connections, net::helloOf(terms), random, counts);
    std::cerr << "vorlanth-net-fuzz: while the host waited, " << counts.total() << " datagrams\n";

    fuzz::CapturingProxy proxy(port);
    fuzz::UdpSocket third;
    if (proxyOnly) return proxyFor(proxy, third, port, bursts, perFrame, giveUpAt, random, counts);
    auto enet = joinAt(proxy.clientSidePort(), 5000);
    if (!enet) return 1;
    RecordingLink link(*enet);
    toy::Game game([keySeed](std::int64_t f) {
        FrameInput in;
        in.setPlayer(2, toy::keys(keySeed, f));
        return in;
    });
    net::NetSession session(game, link, net::SessionConfig{terms, 1, "127.0.0.1:" + std::to_string(port)});
    session.endAfter(frames);
    std::int64_t lastBurstFrame = 0;
    std::unique_ptr<net::EnetLink> intruder;
    while (session.phase() != net::NetSession::Phase::Ended) {
        if (nowUs() > giveUpAt) {
            std::cerr << "vorlanth-net-fuzz: gave up after " << maxSeconds << " seconds\n";
            return 3;
        }
        proxy.pump();
        session.update(nowUs());
        proxy.pump();
        const std::int64_t frame = session.engine().frame();
        // Until shortly before the end, so that the last frames and the farewell are clean.
        if (session.phase() == net::NetSession::Phase::Playing && frame > lastBurstFrame && frame < frames - 30) {
            lastBurstFrame = frame;
            burst(&session, &link, proxy, third, port, perFrame, random, counts);
            if (frame % 100 == 0) intruder = joinAt(port, 1000);
        }
        if (intruder) {
            for (net::LinkEvent e; intruder->poll(e);) counts.thirdConnected += e.kind == net::LinkEvent::Kind::Connected;
        }
        link.wait(std::min<std::int64_t>(1000, session.usUntilDue(nowUs())));
    }
    intruder.reset();
    if (!tracePath.empty()) toy::writeFrames(tracePath, game.finals);
    const auto& end = session.end();
    if (!end.message.empty()) std::cerr << "vorlanth-net-fuzz: " << end.message << "\n";
    std::cerr << net::summaryLine(session.stats()) << "\n";
    report(counts);
    return end.status;
}
