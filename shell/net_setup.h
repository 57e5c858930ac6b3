#pragma once
// What the game's window and the replay tool's headless player set up alike for a
// network match: the terms both games must share, the connection, this machine's own
// keys, and the loop that runs the match until it ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/net_session.h"
#include "net/transport.h"
#include "shell/match_options.h"
#include "world/frame_input.h"

/// The environment variable naming the one local address a network match uses (the host
/// listens on it, the joiner sends from it); unset, every address of the machine.
constexpr const char* NET_ADDRESS_VARIABLE = "VORLANTH_NET_ADDRESS";

/// Frames a second of a network match: the game's pace, one frame per refresh of the
/// 70 Hz display it was made for.
constexpr int NETWORK_FRAME_RATE = 70;

/// Whether options ask for a network match (--host or --join).
bool networkMatch(const MatchOptions& options);

/// The player this machine plays: 1 with --host, 2 with --join.
int networkPlayer(const MatchOptions& options);

/// Where --join looks for the host, "HOST:PORT" (an IPv6 address in brackets).
std::string joinTarget(const MatchOptions& options);

/// What a player is shown before the match: "waiting for player 2 on port P" for the
/// host, "joining HOST:PORT" for the joiner.
std::string waitingText(const MatchOptions& options);

/// Everything of this game that the other must share: the player, the program's version,
/// the hash of the data file found for dataGiven (the player's --data, or nullptr), the
/// game's seed and frame rate. False with error set when that file cannot be read.
bool matchTerms(const MatchOptions& options, const char* dataGiven, net::MatchTerms& terms, std::string& error);

/// The session's settings for options and terms.
net::SessionConfig sessionConfig(const MatchOptions& options, const net::MatchTerms& terms);

/// Listens (--host) or starts connecting (--join). nullptr with error set to what to
/// tell the player when it cannot.
std::unique_ptr<net::EnetLink> openNetworkLink(const MatchOptions& options, std::string& error);

/// Starts connecting to watch the match that host (its port, or 0 for --port) hosts;
/// target is set to "HOST:PORT". nullptr with error set when it cannot.
std::unique_ptr<net::EnetLink> openSpectatorLink(const MatchOptions& options, const std::string& host, int port,
                                                 std::string& target, std::string& error);

/// This machine's input of a network frame from what its source gave: its player's five
/// keys in that player's place (from either key set when eitherSet, each key held in
/// one set or the other), and Backspace and Escape; the other player's place empty.
FrameInput ownPlayerInput(const FrameInput& given, int player, bool eitherSet);

/// Microseconds on the machine's steady clock.
std::int64_t steadyMicros();

/// Runs session over link until it ends: the network, the frames at the match's pace,
/// and between every two updates between(), which may cancel the session.
void runNetworkSession(net::NetSession& session, net::PeerLink& link, const std::function<void()>& between);
