// vorlanth-net-toy: one machine of a network match of the toy game, over ENet, for the
// tests that need two real processes. It plays its own player's keys from a seed, keeps
// the game's pace, writes the frames both machines decided, and ends as the game will:
// a message and the summary line on standard error, the game's exit status.

#include <getopt.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "net/data_hash.h"
#include "net/net_session.h"
#include "net/spectator_session.h"
#include "net/transport.h"
#include "hostile_link.h"
#include "net/protocol.h"
#include "toy_game.h"

namespace {

// Printed by bad() after each complaint. The defaults are written out by hand, so a change to the
// starting values in main() has to be made here too.
const char* const USAGE =
    "usage: vorlanth-net-toy (--host | --join HOST[:PORT] | --spectate HOST[:PORT] | --straight SEED1,SEED2) [options]\n"
    "  --port N          the host's port (0: any free one), the joiner's default (28757)\n"
    "  --port-file PATH  the host writes the port it listens on here\n"
    "  --keys SEED       this player's keys (default 1)\n"
    "  --input-delay N   frames, 0 ... 8 (default 1)\n"
    "  --frames N        end after frame N\n"
    "  --escape-at F     hold Escape in frame F\n"
    "  --data PATH       the file whose hash the handshake compares\n"
    "  --version V       the version the handshake compares (default toy)\n"
    "  --seed N          the seed the handshake compares (default 1)\n"
    "  --perturb-at F    go wrong at frame F, as a game that is not deterministic\n"
    "  --trace PATH      write the final frames, one line each\n"
    "  --max-seconds N   give up after N seconds (default 120)\n"
    "  --stall-after F   turn hostile once frame F has run: stop the moves, go on sending\n"
    "  --stall MODE      how: pings (default), no-keys, old-keys, no-inputs\n";

// Microseconds on the steady clock, which does not jump when the system's time is set. Its zero
// point is arbitrary, so only differences between two readings mean anything.
std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Returns 2, the exit status for a wrong command line, so a caller can write return bad(...).
// Status 3 stands for a run that reached its time limit and 4 for one that turned hostile.
int bad(const std::string& what) {
    std::cerr << "vorlanth-net-toy: " << what << "\n" << USAGE;
    return 2;
}

// A spectator: the settled frames as the host sends them, each run as it comes.
int watch(const std::string& target, int defaultPort, net::MatchTerms terms, const std::string& dataPath,
          const std::string& tracePath, std::int64_t maxSeconds) {
    // terms is this function's own copy, so the hash is filled in here without touching the
    // caller's. Without --data it keeps the value it came with.
    if (!dataPath.empty() && !net::hashFile(dataPath, terms.dataHash)) {
        std::cerr << "vorlanth-net-toy: cannot read " << dataPath << "\n";
        return 1;
    }
    net::TransportConfig transport;
    transport.host = false;
    transport.spectate = true;
    transport.bindAddress = "127.0.0.1";
    std::string error;
    if (!net::parseJoinTarget(target, defaultPort, transport.hostName, transport.port, error)) return bad(error);
    auto link = net::EnetLink::open(transport, error);
    if (!link) {
        std::cerr << "vorlanth-net-toy: " << error << "\n";
        return 1;
    }
    // The host plays as player 1, so a spectator's terms carry the other number, as a joiner's do.
    terms.player = 2;
    net::SpectatorSession session(*link, terms, target);
    // The same starting state and the same step() as in a straight run, so the trace can be
    // compared line for line with the one --straight writes.
    std::uint64_t state = toy::START;
    std::vector<toy::FinalFrame> finals;
    net::SpectatorLag lag;
    const std::int64_t giveUpAt = nowUs() + maxSeconds * 1000000;
    for (;;) {
        if (nowUs() > giveUpAt) {
            std::cerr << "vorlanth-net-toy: gave up after " << maxSeconds << " seconds\n";
            return 3;
        }
        session.update(nowUs());
        std::int64_t frame = 0;
        // Runs every frame that is ready before waiting again, so a spectator who came late
        // catches up as fast as frames arrive and not at the game's pace.
        for (FrameInput input; session.next(frame, input);) {
            state = toy::step(state, frame, input);
            // Keeps the low ten bits, the players' keys. The machine's own keys are no part of a
            // final frame.
            finals.push_back(toy::FinalFrame{frame, static_cast<std::uint16_t>(input.held & 0x03FF), state});
            lag.ran(frame, session.latest(), session.waiting());
        }
        // Looked at only after the frames are drained: the session stays in Watching until the
        // last frame is taken, so the trace holds that frame too.
        if (session.phase() == net::SpectatorSession::Phase::Ended) break;
        link->wait(2000);
    }
    session.leave();
    // Written however the watch ended, so a refused or broken one still leaves the frames it ran.
    if (!tracePath.empty() && !toy::writeFrames(tracePath, finals)) {
        std::cerr << "vorlanth-net-toy: cannot write " << tracePath << "\n";
        return 1;
    }
    std::cerr << "vorlanth-net-toy: " << session.end().message << "\n" << net::spectatorLine(lag) << "\n";
    return session.end().status;
}

}  // namespace

int main(int argc, char** argv) {
    // Starts at 1000, above any character code, so that no option can be mistaken for the '?' that
    // getopt_long returns for one it does not know.
    enum { HOST = 1000, JOIN, STRAIGHT, PORT, PORT_FILE, KEYS, DELAY, FRAMES, ESCAPE, DATA, VERSION, SEED, PERTURB, TRACE, MAX,
           STALL_AFTER, STALL, SPECTATE };
    // The row of zeros at the end tells getopt_long where the table stops.
    const option options[] = {{"host", no_argument, nullptr, HOST},          {"join", required_argument, nullptr, JOIN},
                              {"straight", required_argument, nullptr, STRAIGHT}, {"port", required_argument, nullptr, PORT},
                              {"port-file", required_argument, nullptr, PORT_FILE}, {"keys", required_argument, nullptr, KEYS},
                              {"input-delay", required_argument, nullptr, DELAY}, {"frames", required_argument, nullptr, FRAMES},
                              {"escape-at", required_argument, nullptr, ESCAPE}, {"data", required_argument, nullptr, DATA},
                              {"version", required_argument, nullptr, VERSION},  {"seed", required_argument, nullptr, SEED},
                              {"perturb-at", required_argument, nullptr, PERTURB}, {"trace", required_argument, nullptr, TRACE},
                              {"max-seconds", required_argument, nullptr, MAX},
                              {"stall-after", required_argument, nullptr, STALL_AFTER},
                              {"stall", required_argument, nullptr, STALL},
                              {"spectate", required_argument, nullptr, SPECTATE}, {nullptr, 0, nullptr, 0}};
    bool host = false;
    std::string join, straight, portFile, dataPath, tracePath, spectate;
    int port = net::DEFAULT_PORT, delay = net::DEFAULT_INPUT_DELAY;
    std::uint32_t keySeed = 1;
    // Frames count from 1, so 0 means "not asked for" in frames, escapeAt, perturbAt and
    // stallAfter.
    std::int64_t frames = 0, escapeAt = 0, perturbAt = 0, maxSeconds = 120, stallAfter = 0;
    hostile::Mode stallMode = hostile::Mode::PingsOnly;
    net::MatchTerms terms;
    terms.version = "toy";
    terms.seed = 1;
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        // optarg is null for --host, which takes no value, and a std::string must not be built
        // from a null pointer.
        const std::string arg = optarg ? optarg : "";
        switch (c) {
            case HOST: host = true; break;
            case JOIN: join = arg; break;
            case STRAIGHT: straight = arg; break;
            case PORT: port = std::atoi(arg.c_str()); break;
            case PORT_FILE: portFile = arg; break;
            case KEYS: keySeed = static_cast<std::uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)); break;
            case DELAY: delay = std::atoi(arg.c_str()); break;
            case FRAMES: frames = std::atoll(arg.c_str()); break;
            case ESCAPE: escapeAt = std::atoll(arg.c_str()); break;
            case DATA: dataPath = arg; break;
            case VERSION: terms.version = arg; break;
            case SEED: terms.seed = static_cast<std::uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)); break;
            case PERTURB: perturbAt = std::atoll(arg.c_str()); break;
            case TRACE: tracePath = arg; break;
            case MAX: maxSeconds = std::atoll(arg.c_str()); break;
            case SPECTATE: spectate = arg; break;
            case STALL_AFTER: stallAfter = std::atoll(arg.c_str()); break;
            case STALL:
                // Only chooses the way of stalling. Without --stall-after the link never turns,
                // whatever the mode.
                if (arg == "pings") stallMode = hostile::Mode::PingsOnly;
                else if (arg == "no-keys") stallMode = hostile::Mode::NoKeys;
                else if (arg == "old-keys") stallMode = hostile::Mode::OldKeys;
                else if (arg == "no-inputs") stallMode = hostile::Mode::NoInputs;
                else return bad("unknown --stall mode " + arg);
                break;
            default: return bad("bad option");
        }
    }
    // Needs no network: it writes the history a match of the two seeds must come to and leaves
    // before any link is opened.
    if (!straight.empty()) {
        unsigned s1 = 0, s2 = 0;
        if (std::sscanf(straight.c_str(), "%u,%u", &s1, &s2) != 2 || frames <= 0 || tracePath.empty())
            return bad("--straight needs SEED1,SEED2, --frames and --trace");
        return toy::writeFrames(tracePath, toy::straightRun(s1, s2, frames)) ? 0 : 1;
    }
    if (!spectate.empty()) {
        if (host || !join.empty()) return bad("--spectate stands with neither --host nor --join");
        return watch(spectate, port, terms, dataPath, tracePath, maxSeconds);
    }
    // True when both or neither are given: with --host and --join it compares true with true, with
    // neither false with false. Just one of them makes the two sides differ.
    if (host == !join.empty()) return bad("give one of --host and --join");
    if (delay < 0 || delay > net::MAX_INPUT_DELAY) return bad("--input-delay must be 0 ... 8");
    if (!dataPath.empty() && !net::hashFile(dataPath, terms.dataHash)) {
        std::cerr << "vorlanth-net-toy: cannot read " << dataPath << "\n";
        return 1;
    }
    terms.player = host ? 1 : 2;

    net::TransportConfig transport;
    transport.host = host;
    // For a joiner this is only the default; parseJoinTarget() below is handed transport.port to
    // fill in from the target.
    transport.port = port;
    transport.bindAddress = "127.0.0.1";  // a test program: loopback only
    if (!host) {
        std::string error;
        if (!net::parseJoinTarget(join, port, transport.hostName, transport.port, error)) return bad(error);
    }
    std::string error;
    auto link = net::EnetLink::open(transport, error);
    if (!link) {
        std::cerr << "vorlanth-net-toy: " << error << "\n";
        return 1;
    }
    if (host && !portFile.empty()) {
        // Written whole, then renamed, so a reader never sees half a number.
        const std::string partial = portFile + ".part";
        // link->port() is the port really in use, which matters with --port 0. The unnamed stream
        // is destroyed at the end of this statement, so the file is flushed and closed before it
        // is renamed.
        std::ofstream(partial) << link->port() << "\n";
        std::rename(partial.c_str(), portFile.c_str());
    }

    const int player = terms.player;
    // The keys depend only on the seed and the frame number, so asking for a frame gives the same
    // answer at any time. Player and seed are captured by value. With escapeAt at 0 no frame
    // matches and Escape is never held.
    toy::Game game([=](std::int64_t f) {
        FrameInput in;
        in.setPlayer(player, toy::keys(keySeed, f));
        in.set(GameKey::ESC, f == escapeAt);
        return in;
    });
    game.perturbAt = perturbAt;
    // The session sends and polls through this wrapper, while the waiting below and the pings
    // after a stall use the link directly. Game, link and wrapper are declared before the session
    // that uses them, so they are destroyed after it.
    hostile::Link hostileLink(*link, stallMode);
    net::NetSession session(game, hostileLink, net::SessionConfig{terms, delay, join, host ? link.get() : nullptr});
    // Without --frames the match has no set end and goes on until something else ends it, such as
    // Escape, a lost peer or the time limit.
    if (frames > 0) session.endAfter(frames);

    const std::int64_t giveUpAt = nowUs() + maxSeconds * 1000000;
    std::int64_t playedFromUs = 0;  // the start of the match, once the handshake is done
    while (session.phase() != net::NetSession::Phase::Ended) {
        // Checked at the top of the loop, so the start is noted on the pass after the update that
        // began play. It stays 0 when the handshake never succeeds.
        if (!playedFromUs && session.phase() == net::NetSession::Phase::Playing) playedFromUs = nowUs();
        if (nowUs() > giveUpAt) {
            std::cerr << "vorlanth-net-toy: gave up after " << maxSeconds << " seconds\n";
            return 3;
        }
        session.update(nowUs());
        // The link is turned with the newest local frame the engine has at that moment. Setting
        // stallAfter to 0 makes this happen once, since the condition asks for a value above 0.
        if (stallAfter > 0 && session.engine().frame() >= stallAfter) {
            hostileLink.turn(session.engine().localLatest());
            stallAfter = 0;
        }
        // Waits no longer than the session's next piece of work is away, so the loop neither spins
        // nor runs frames late.
        link->wait(session.usUntilDue(nowUs()));
    }
    // When the other side closed first there is nobody left to ping, so that case goes on to the
    // ordinary ending below.
    if (hostileLink.turned() && session.end().why != net::SessionEnd::Why::Closed) {
        // Still there after its own session gave up: pings until the other side goes.
        std::cerr << "vorlanth-net-toy: " << session.end().message << "; pinging on\n";
        // Counts up from 2 to the power of 30, so each of these pings carries a number of its own.
        std::uint32_t id = 1u << 30;
        // Shares the deadline of the main loop, so the pinging cannot stretch the run beyond
        // --max-seconds.
        for (bool gone = false; !gone && nowUs() < giveUpAt;) {
            link->send(net::encode(net::Ping{id++}), net::Delivery::Unsequenced);
            link->flush();
            link->wait(250000);
            // Empties the queue on each pass. Received messages are thrown away; an event of any
            // other kind means the peer is gone, and later events cannot undo that.
            for (net::LinkEvent e; link->poll(e);) gone = gone || e.kind != net::LinkEvent::Kind::Received;
        }
        // The same status whether the peer left or time ran out. No trace or summary is written on
        // this path.
        return 4;
    }
    // Written before the result is reported and whatever that result is, so a match that went
    // apart still leaves its final frames. A failure to write gives status 1 in place of the
    // session's own.
    if (!tracePath.empty() && !toy::writeFrames(tracePath, game.finals)) {
        std::cerr << "vorlanth-net-toy: cannot write " << tracePath << "\n";
        return 1;
    }
    const auto& end = session.end();
    if (!end.message.empty()) std::cerr << "vorlanth-net-toy: " << end.message << "\n";
    const net::NetStats stats = session.stats();
    std::cerr << net::summaryLine(stats) << "\n"
              << "refused " << stats.refused << "\n";
    // Skipped for a match that never began, such as a refused one. 700 frames over ten seconds
    // print as "match: 700 frames in 10.00 s"; the time runs up to this point, so it includes
    // writing the trace.
    if (playedFromUs) {
        char line[80];
        std::snprintf(line, sizeof line, "match: %lld frames in %.2f s\n", static_cast<long long>(stats.frames),
                      (nowUs() - playedFromUs) / 1e6);
        std::cerr << line;
    }
    return end.status;
}
