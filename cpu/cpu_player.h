#pragma once
// A computer player: each frame it looks at the field and chooses its player's five
// keys, exactly as a person at the keyboard would. It plays only through those keys,
// never changes the world, and draws only from its own random numbers.

#include <cstdint>
#include <vector>

#include "cpu/aim.h"
#include "cpu/contacts.h"
#include "cpu/cpu_random.h"
#include "cpu/hands.h"
#include "cpu/level.h"
#include "cpu/perception.h"
#include "world/frame_input.h"

class World;

namespace cpu {

class CpuPlayer {
public:
    /// The computer at level for player (1 or 2), its random numbers from seed.
    CpuPlayer(int player, CpuLevel level, std::uint64_t seed = 1);

    /// The keys to hold in the coming frame, from the field as world holds it now (at
    /// the start of that frame). Call once per frame, in frame order.
    PlayerKeys decide(const World& world);

    int player() const { return player_; }
    CpuLevel level() const { return level_; }

private:
    PlayerKeys decideOn(const Perception& now, const Perception& seen);
    ShotSetup setupAgainst(const ShipView& ship, const Perception& seen);
    double chooseAim(const ShipView& ship, const ShipView& foe, const ShotPlan& plan, double planAim);
    Thrust chooseThrust(const ShipView& ship, const Perception& seen, double aim);
    int chooseTurn(const ShipView& ship, const PlayerKeys& keys, double aim);
    bool chooseFire(const ShipView& ship, const ShipView& foe, const ShotSetup& setup, const ShotPlan& plan,
                    double planAim, const PlayerKeys& keys);
    Thrust steerClear(const ShipView& ship, Thrust preferred, const Perception& seen);

    int player_;
    CpuLevel level_;
    const LevelTuning& tuning_;
    CpuRandom random_;
    std::vector<Perception> history_;  // the last frames seen, for a level that reacts late
    std::vector<BodyView> obstacles_;  // this frame's rocks heavy enough to stop a shot
    std::int64_t frames_ = 0;
    double leadHint_ = 0;
    double lastAim_ = 0;
    bool hasLastAim_ = false;
    double aimError_ = 0;
    int aimErrorLeft_ = 0;
    int sinceShot_ = 1 << 20;
    int noShotFrames_ = 0;         // frames in a row without a shot worth taking
    int repositionLeft_ = 0;       // frames left of a flight off to one side
    double repositionHeading_ = 0;
    Thrust dodge_ = Thrust::None;  // the thrust of a way out of a costly contact
    int dodgeLeft_ = 0;            // frames of it still to fly
    KeyPair thrustKeys_;           // +1 thrust, -1 reverse
    KeyPair turnKeys_;             // +1 left, -1 right
    FireKey fireKey_;
};

}  // namespace cpu
