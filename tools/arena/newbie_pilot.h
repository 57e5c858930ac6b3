#pragma once
// A new player's pilot: someone who has just learnt the keys. It sees the field a fifth
// of a second late, turns towards where it sees the other ship (no lead, no thought of
// the edges), taps fire when roughly on target and near enough, thrusts in bursts when
// far and backs off when close, and makes up its mind only every few frames.

#include <cstdint>
#include <vector>

#include "cpu/cpu_random.h"
#include "cpu/perception.h"
#include "world/input_source.h"

class World;

/// What the new player is like.
struct NewbieHabits {
    int lateFrames = 14;          ///< how old the field it sees is
    int decideEvery = 4;          ///< frames between two decisions
    double aimError = 0.1;        ///< largest aim error, radians
    double fireAngle = 0.2;       ///< fires within this of where it aims, radians
    double fireRange = 330;       ///< and nearer than this, world units
    double farRange = 220;        ///< further than this it closes in
    double nearRange = 90;        ///< nearer than this it backs off
    double turnDeadband = 0.06;   ///< closer than this to its aim it lets the ship be
    double spinLookAhead = 26;    ///< frames of present spin it allows for when it turns
};

/// The keys the new player holds for the next decideEvery frames, from the field as it
/// saw it; aimError the error of this decision (radians), burst whether this is a frame
/// of a thrust burst. Plain so that it can be tested alone.
PlayerKeys newbieKeys(const cpu::Perception& seen, const NewbieHabits& habits, double aimError, bool burst);

class NewbiePilot : public InputSource {
public:
    NewbiePilot(const World& world, int player, std::uint64_t seed, NewbieHabits habits = {});
    FrameInput next(std::int64_t frame) override;

private:
    const World& world_;
    int player_;
    NewbieHabits habits_;
    cpu::CpuRandom random_;
    std::vector<cpu::Perception> history_;
    std::int64_t frames_ = 0;
    PlayerKeys held_;
    int bursts_ = 0;
};
