#include "tools/arena/newbie_pilot.h"

#include <cmath>

#include "cpu/field_geometry.h"

PlayerKeys newbieKeys(const cpu::Perception& seen, const NewbieHabits& h, double aimError, bool burst) {
    PlayerKeys keys;
    if (!seen.hasSelf || !seen.hasFoe) return keys;
    // Straight across the screen, as the eye sees it, not the short way round.
    const cpu::Vec to = seen.foe.pos - seen.self.pos;
    const double distance = cpu::length(to);
    const double error = cpu::turnNeeded(seen.self.heading, cpu::angleOf(to) + aimError);
    // It has learnt that the ship keeps turning after the key is let go.
    const double coming = error - seen.self.spin * h.spinLookAhead;
    if (coming > h.turnDeadband) keys.left = true;
    if (coming < -h.turnDeadband) keys.right = true;
    const bool facing = std::fabs(error) < 0.5;
    if (distance > h.farRange && facing && burst) keys.thrust = true;
    if (distance < h.nearRange && facing) keys.reverse = true;
    keys.fire = std::fabs(error) < h.fireAngle && distance < h.fireRange;
    return keys;
}

NewbiePilot::NewbiePilot(const World& world, int player, std::uint64_t seed, NewbieHabits habits)
    : world_(world), player_(player), habits_(habits), random_(seed ^ 0x4E3E81Eull, player + 20) {
    history_.resize(static_cast<std::size_t>(habits_.lateFrames) + 1);
}

FrameInput NewbiePilot::next(std::int64_t) {
    const std::int64_t n = static_cast<std::int64_t>(history_.size());
    cpu::perceive(world_, player_, history_[static_cast<std::size_t>(frames_ % n)]);
    const std::int64_t late = frames_ >= habits_.lateFrames ? frames_ - habits_.lateFrames : 0;
    const cpu::Perception& seen = history_[static_cast<std::size_t>(late % n)];
    if (frames_ % habits_.decideEvery == 0) {
        // Thrust in bursts: one decision on, two off.
        const bool burst = bursts_++ % 3 == 0;
        held_ = newbieKeys(seen, habits_, habits_.aimError * random_.signedFraction(), burst);
    } else {
        held_.fire = false;  // fire is a tap
    }
    ++frames_;
    FrameInput input;
    input.setPlayer(player_, held_);
    return input;
}
