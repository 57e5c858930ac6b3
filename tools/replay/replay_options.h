#pragma once
// The replay tool's command line, read with getopt_long into a plain value before
// anything is loaded or opened.

#include <cstdint>
#include <map>
#include <string>

#include "shell/command_line.h"
#include "shell/match_options.h"

/// Largest frame number --frames and --snapshot take: far past any match, and far
/// enough below the counters' limit that counting one more frame cannot overflow.
constexpr std::int64_t MAX_FRAME_NUMBER = 999999999999999999;

/// Everything the replay tool's command line chooses.
struct ReplayOptions {
    std::string data;                                   ///< --data PATH; empty: found as the game finds it
    bool framesGiven = false;                           ///< --frames was given
    std::int64_t frames = 0;                            ///< --frames N, 1 to MAX_FRAME_NUMBER
    std::string trace = "-";                            ///< --trace PATH; "-" is standard output
    std::multimap<std::int64_t, std::string> snapshots; ///< --snapshot F=PATH: frame -> path
    bool quiet = false;                                 ///< --quiet
    bool live = false;                                  ///< --live: the script read as it comes
    std::string script;                                 ///< SCRIPT; "-" is standard input
    std::string spectateHost;                           ///< the HOST of --spectate; empty: not watching
    int spectatePort = 0;                               ///< its PORT
    MatchOptions match;                                 ///< the options the game shares
};

/// The replay tool's usage: every option, one line each.
extern const char REPLAY_USAGE[];

/// Reads the replay tool's command line into options. Fail leaves the one-line message
/// naming the option in error. argv may be reordered, as getopt_long does.
CommandAction parseReplayOptions(int argc, char** argv, ReplayOptions& options, std::string& error);

/// The options that shaped the match, for the comment at the top of a recording.
std::string describeReplayMatch(const ReplayOptions& options);
