/*
 * Makes each call one decision on the world's present state, ignoring the frame number it is
 * given.
 */
#include "cpu/cpu_input.h"

namespace cpu {

CpuInput::CpuInput(const World& world, int player, CpuLevel level, std::uint64_t seed)
    : world_(world), cpu_(player, level, seed) {}

FrameInput CpuInput::next(std::int64_t) {
    FrameInput input;
    input.setPlayer(cpu_.player(), cpu_.decide(world_));
    return input;
}

}  // namespace cpu
