#pragma once
// Who plays a side in the arena: nobody (an idle ship), random keys, a fixed key script
// played in a loop, or the computer at one of its levels.

#include <cstdint>
#include <memory>
#include <string>

#include "world/frame_input.h"

class World;

/// One side's pilot: the five keys to hold in each frame.
class Pilot {
public:
    virtual ~Pilot() = default;
    /// Keys for frame (from 1), chosen from the world as it is at the frame's start.
    virtual PlayerKeys keys(const World& world, std::int64_t frame) = 0;
};

/// The pilot called name for player (1 or 2): "idle", "random", "easy", "normal",
/// "hard", or "script:PATH". seed seeds the random keys and the computer. nullptr with
/// error set for a name of no pilot, or a script that cannot be read.
std::unique_ptr<Pilot> makePilot(const std::string& name, int player, std::uint64_t seed, std::string& error);
