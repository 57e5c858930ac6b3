#pragma once
// The computer as a source of the frames' keys: it plays one player's five keys, decided
// from the world being played as it stands at the start of each frame, and holds
// nothing else.

#include <cstdint>

#include "cpu/cpu_player.h"
#include "world/input_source.h"

class World;

namespace cpu {

class CpuInput : public InputSource {
public:
    /// The computer at level for player (1 or 2) on world, which must outlive the
    /// source; its own random numbers from seed.
    CpuInput(const World& world, int player, CpuLevel level, std::uint64_t seed);

    /// Only the player's five bits are set, decided from the world as it is now. Each
    /// call is one decision: ask once per frame, in frame order.
    FrameInput next(std::int64_t frame) override;

    /// The player it plays.
    int player() const { return cpu_.player(); }

private:
    const World& world_;
    CpuPlayer cpu_;
};

}  // namespace cpu
