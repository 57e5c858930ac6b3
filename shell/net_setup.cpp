/*
 * Turns the match options into the pieces of a network match: the terms to compare, an open link,
 * the session's settings and one player's keys. A caller gets the terms and the link first, builds
 * a session from them, and hands session and link to runNetworkSession, which drives both until
 * the session ends. Nothing is kept between calls, and failures come back with their text in
 * error.
 */
#include "shell/net_setup.h"

#include <chrono>
#include <cstdlib>

#include "net/data_hash.h"
#include "shell/command_line.h"
#include "shell/data_path.h"
#include "shell/shown_match.h"

bool networkMatch(const MatchOptions& options) { return options.host || options.joining(); }

int networkPlayer(const MatchOptions& options) { return options.host ? 1 : 2; }

std::string joinTarget(const MatchOptions& options) {
    // The port is held apart, so a colon here marks an IPv6 address: "::1" with port 7000 gives
    // "[::1]:7000", where the port cannot be taken for part of the address.
    const bool bare6 = options.joinHost.find(':') != std::string::npos;
    const std::string host = bare6 ? "[" + options.joinHost + "]" : options.joinHost;
    return host + ":" + std::to_string(options.joinPortOrDefault());
}

std::string waitingText(const MatchOptions& options) {
    if (options.host) return "waiting for player 2 on port " + std::to_string(options.port);
    return "joining " + joinTarget(options);
}

bool matchTerms(const MatchOptions& options, const char* dataGiven, net::MatchTerms& terms, std::string& error) {
    terms.player = networkPlayer(options);
    terms.version = programVersion();
    terms.seed = GAME_SEED;
    terms.frameRate = NETWORK_FRAME_RATE;
    terms.rounds = options.rounds;
    // The file the start-up loaded: the first place of the list that holds one.
    const std::string path = firstExisting(gameDataPlaces(dataGiven));
    // An empty path means no place held the file, so the message falls back to the plain name. The
    // terms above are already filled in by then; they are complete only on true.
    if (path.empty() || !net::hashFile(path, terms.dataHash)) {
        error = "cannot read the data file " + (path.empty() ? std::string("vorlanth.dat") : path) +
                " to compare it with the other game's";
        return false;
    }
    return true;
}

net::SessionConfig sessionConfig(const MatchOptions& options, const net::MatchTerms& terms) {
    net::SessionConfig config;
    config.terms = terms;
    config.inputDelay = options.inputDelay;
    if (options.joining()) config.peer = joinTarget(options);
    return config;
}

std::unique_ptr<net::EnetLink> openNetworkLink(const MatchOptions& options, std::string& error) {
    net::TransportConfig config;
    config.host = options.host;
    if (const char* address = std::getenv(NET_ADDRESS_VARIABLE)) config.bindAddress = address;
    if (options.host) {
        config.port = options.port;
    } else {
        config.hostName = options.joinHost;
        config.port = options.joinPortOrDefault();
    }
    return net::EnetLink::open(config, error);
}

std::unique_ptr<net::EnetLink> openSpectatorLink(const MatchOptions& options, const std::string& host, int port,
                                                 std::string& target, std::string& error) {
    net::TransportConfig config;
    config.host = false;
    config.spectate = true;
    if (const char* address = std::getenv(NET_ADDRESS_VARIABLE)) config.bindAddress = address;
    config.hostName = host;
    // The port that is really used goes into target too, so messages never show 0.
    config.port = port != 0 ? port : options.port;
    target = host + ":" + std::to_string(config.port);
    return net::EnetLink::open(config, error);
}

FrameInput ownPlayerInput(const FrameInput& given, int player, bool eitherSet) {
    PlayerKeys keys = given.player(player);
    if (eitherSet) {
        const PlayerKeys other = given.player(player == 1 ? 2 : 1);
        keys.thrust = keys.thrust || other.thrust;
        keys.reverse = keys.reverse || other.reverse;
        keys.left = keys.left || other.left;
        keys.right = keys.right || other.right;
        keys.fire = keys.fire || other.fire;
    }
    FrameInput own;
    // Drops both players' bits and keeps only the machine's own keys; setPlayer then fills one
    // place. Player 2 with eitherSet, holding fire in player 1's set, thus sends fire as player 2
    // only.
    own.held = static_cast<std::uint16_t>(given.held & FrameInput::MACHINE_MASK);
    own.setPlayer(player, keys);
    return own;
}

std::int64_t steadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void runNetworkSession(net::NetSession& session, net::PeerLink& link, const std::function<void()>& between) {
    while (session.phase() != net::NetSession::Phase::Ended) {
        session.update(steadyMicros());
        // The update itself may end the session; between must not run, nor the link wait, after
        // that.
        if (session.phase() == net::NetSession::Phase::Ended) break;
        if (between) between();
        // The clock is read again because update and between have used up part of the time until
        // the next frame is due.
        link.wait(session.usUntilDue(steadyMicros()));
    }
}
