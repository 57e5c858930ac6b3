#pragma once
// The options the game and the replay tool share: the recording, the picture's scale,
// the computer players and the network. Both programs read them the same way and hold
// them to the same rules.

#include <getopt.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpu/level.h"
#include "match/round_rules.h"

using cpu::CpuLevel;

/// One player the computer plays, as --cpu names it.
struct CpuChoice {
    int player = 1;                   ///< 1 or 2
    CpuLevel level = CpuLevel::Normal;
};

constexpr int DEFAULT_PORT = 28757;   ///< --port when none is given
constexpr int MAX_SCALE = 4;          ///< --scale runs from 1 to this
constexpr int MAX_INPUT_DELAY = 8;    ///< --input-delay runs from 0 to this, in frames

/// Options both programs take; the defaults are a match without them.
struct MatchOptions {
    std::string record;               ///< --record FILE; empty: nothing is recorded
    int scale = 1;                    ///< --scale, 1 to MAX_SCALE
    std::vector<CpuChoice> cpu;       ///< --cpu, at most one entry per player
    std::uint32_t cpuSeed = 1;        ///< --cpu-seed
    bool host = false;                ///< --host
    std::string joinHost;             ///< the HOST of --join; empty: not joining
    int joinPort = 0;                 ///< the PORT of --join HOST:PORT; 0 when not given
    int port = DEFAULT_PORT;          ///< --port
    int inputDelay = 1;               ///< --input-delay, frames
    int rounds = 0;                   ///< --rounds, 1 to MAX_ROUNDS; 0: one match, no rounds

    /// Whether --join was given.
    bool joining() const { return !joinHost.empty(); }
    /// The port --join connects to: its own, else --port.
    int joinPortOrDefault() const { return joinPort != 0 ? joinPort : port; }
    /// The computer's entry for player (1 or 2), or nullptr when a person plays it.
    const CpuChoice* cpuFor(int player) const;
};

/// getopt_long codes of the shared options; each program's own codes start at
/// FIRST_PROGRAM_OPTION.
enum MatchOptionCode : int {
    OPT_RECORD = 0x100,
    OPT_SCALE,
    OPT_CPU,
    OPT_CPU_SEED,
    OPT_HOST,
    OPT_JOIN,
    OPT_PORT,
    OPT_INPUT_DELAY,
    OPT_ROUNDS,
    FIRST_PROGRAM_OPTION,
};

/// Appends the shared options to a getopt_long table (without its closing entry).
void appendMatchOptions(std::vector<option>& table);

/// Whether code is one of the shared options.
bool isMatchOption(int code);

/// Stores the value of the shared option code (argument: its text, or nullptr) in
/// options. On a bad value returns false with error set to the one-line message
/// naming the option, for program.
bool readMatchOption(const char* program, int code, const char* argument, MatchOptions& options,
                     std::string& error);

/// Checks what may not stand together among the shared options: --host with --join,
/// --cpu for the other machine's player. False with error set as readMatchOption.
bool checkMatchOptions(const char* program, const MatchOptions& options, std::string& error);

/// The shared options that shaped the match, as a command line would give them
/// ("--cpu 2:hard --cpu-seed 1 --rounds 3"); empty for a plain match.
std::string describeMatchOptions(const MatchOptions& options);

