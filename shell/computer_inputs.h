#pragma once
// The computer players of --cpu put in place of people: each plays its player's five
// keys, and everything else still comes from the source the people use.

#include <optional>

#include "cpu/cpu_input.h"
#include "shell/match_options.h"
#include "world/split_input.h"

class World;

/// The computer's sources, kept alive for the whole match.
struct ComputerSources {
    std::optional<cpu::CpuInput> players[2];  ///< player 1's and player 2's, where the computer plays them
    std::optional<SplitInput> merged;         ///< made by addComputerPlayers
};

/// people itself when options name no computer player; else a source that takes each
/// computer player's five keys from the computer (its random numbers seeded by
/// --cpu-seed, deciding from world) and every other key from people.
InputSource& addComputerPlayers(const MatchOptions& options, const World& world, InputSource& people,
                                ComputerSources& sources);
