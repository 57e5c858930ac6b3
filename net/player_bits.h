#pragma once
// One player's five keys as the five low bits of a byte, in the order of the frame
// input (thrust, reverse, left, right, fire): what crosses the network for a frame.

#include <cstdint>

#include "world/frame_input.h"

namespace net {

/// The five keys as bits 0 ... 4.
inline std::uint8_t playerBits(const PlayerKeys& keys) {
    FrameInput in;
    in.setPlayer(1, keys);
    return static_cast<std::uint8_t>(in.held & FrameInput::PLAYER1_MASK);
}

/// The five keys of bits 0 ... 4 of bits.
inline PlayerKeys keysOfBits(std::uint8_t bits) {
    FrameInput in;
    in.held = static_cast<std::uint16_t>(bits & FrameInput::PLAYER1_MASK);
    return in.player(1);
}

}  // namespace net
