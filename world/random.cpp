/*
 * Keeps one generator state for the whole program, with a draw count that is saved and restored
 * alongside it.
 */
#include "world/random.h"

namespace {
std::uint32_t state = 1;
std::uint64_t draws = 0;
}  // namespace

void seedGameRand(std::uint32_t s) {
    state = s;
    draws = 0;
}

int gameRand() {
    state = state * 1103515245u + 12345u;  // mod 2^32 by unsigned wrap-around
    ++draws;
    // State 1 steps to 1103527590, whose bits 16 to 30 give 16838.
    return static_cast<int>((state >> 16) & 0x7FFF);
}

std::uint64_t gameRandDraws() { return draws; }

GameRandState saveGameRand() { return GameRandState{state, draws}; }

void restoreGameRand(const GameRandState& saved) {
    state = saved.state;
    draws = saved.draws;
}
