#pragma once
// Small helpers several test files share.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "world/frame_input.h"
#include "world/world.h"

/// The next n numbers of world's sequence from seed s, leaving its generator freshly
/// seeded with s so the code under test draws exactly these.
inline std::vector<int> peekDraws(World& world, std::uint32_t s, int n) {
    world.random.seed(s);
    std::vector<int> draws;
    for (int i = 0; i < n; ++i) draws.push_back(world.gameRand());
    world.random.seed(s);
    return draws;
}

/// A frame's input with exactly these keys held.
inline FrameInput held(std::initializer_list<GameKey> keys) {
    FrameInput input;
    for (GameKey k : keys) input.set(k, true);
    return input;
}
