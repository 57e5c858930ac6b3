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

/// A fight's keys for player at frame: held for twelve frames at a time, chosen by a hash
/// of the block (shifted by phase a frame for each player number), so that ships thrust,
/// turn, fire and collide, and a prediction of the other's keys is often wrong.
inline PlayerKeys hashedFightKeys(int player, std::int64_t frame, int phase) {
    std::uint32_t h = static_cast<std::uint32_t>((frame + phase * player) / 12) * 2654435761u ^ (player * 0x9E3779B9u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    PlayerKeys k;
    k.thrust = (h & 3) != 0;
    k.left = (h >> 2 & 3) == 1;
    k.right = (h >> 2 & 3) == 2;
    k.reverse = (h >> 4 & 7) == 0;
    k.fire = (h >> 7 & 1) != 0;
    return k;
}
