#pragma once
// Who plays a side in the arena: nobody (an idle ship), random keys, a new player, a
// fixed key script played in a loop, or the computer at one of its levels. Each is a source of its
// player's five keys, asked once per frame as the game asks any source.

#include <cstdint>
#include <memory>
#include <string>

#include "world/input_source.h"

class World;

/// The pilot called name for player (1 or 2) of world: "idle", "random", "newbie", "easy",
/// "normal", "hard", or "script:PATH". Only that player's keys are set in what it
/// gives. seed seeds the random keys and the computer. nullptr with error set for a
/// name of no pilot, or a script that cannot be read.
std::unique_ptr<InputSource> makePilot(const std::string& name, const World& world, int player, std::uint64_t seed,
                                       std::string& error);
