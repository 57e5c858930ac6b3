#pragma once
// The one value every frame reads at its start: the states of the game's twelve keys.
// It does not depend on the library: the keyboard, a key script, gamepads, the
// computer and the network are all sources of it, and a recording is a list of them.

#include <cstdint>

/// The game's keys, in the order of the key script's names. Player 1 owns the first
/// five, player 2 the next five; Backspace and Escape belong to the machine the match
/// is shown on.
enum class GameKey : std::uint8_t {
    W, S, A, D, H,
    UP, DOWN, LEFT, RIGHT, SPACE,
    BACKSPACE, ESC,
};

/// How many game keys there are.
constexpr int GAME_KEY_COUNT = 12;

/// One player's five keys, as a controller reads them.
struct PlayerKeys {
    bool thrust = false;   ///< W or Up: thrust(7)
    bool reverse = false;  ///< S or Down: thrust(-3)
    bool left = false;     ///< A or Left: turn(+1)
    bool right = false;    ///< D or Right: turn(-1)
    bool fire = false;     ///< H or Space: fire()

    bool operator==(const PlayerKeys& o) const {
        return thrust == o.thrust && reverse == o.reverse && left == o.left && right == o.right && fire == o.fire;
    }
    bool operator!=(const PlayerKeys& o) const { return !(*this == o); }
};

struct FrameInput {
    /// Bit k is set while GameKey k is held.
    std::uint16_t held = 0;

    static constexpr std::uint16_t bit(GameKey k) { return static_cast<std::uint16_t>(1u << static_cast<int>(k)); }
    /// Player 1's five bits, player 2's five bits, the machine's two.
    static constexpr std::uint16_t PLAYER1_MASK = 0x001F;
    static constexpr std::uint16_t PLAYER2_MASK = 0x03E0;
    static constexpr std::uint16_t MACHINE_MASK = 0x0C00;
    static constexpr std::uint16_t ALL_MASK = 0x0FFF;

    /// The bits of player (1 or 2).
    static constexpr std::uint16_t playerMask(int player) { return player == 1 ? PLAYER1_MASK : PLAYER2_MASK; }

    constexpr bool has(GameKey k) const { return (held & bit(k)) != 0; }
    void set(GameKey k, bool down) {
        held = static_cast<std::uint16_t>(down ? held | bit(k) : held & ~bit(k));
    }

    /// The five keys of player (1 or 2).
    PlayerKeys player(int player) const {
        const int first = player == 1 ? 0 : 5;
        auto at = [&](int k) { return (held >> (first + k) & 1u) != 0; };
        return PlayerKeys{at(0), at(1), at(2), at(3), at(4)};
    }
    /// Replaces the five keys of player (1 or 2).
    void setPlayer(int player, const PlayerKeys& keys) {
        const int first = player == 1 ? 0 : 5;
        const unsigned five = (keys.thrust ? 1u : 0u) | (keys.reverse ? 2u : 0u) | (keys.left ? 4u : 0u) |
                              (keys.right ? 8u : 0u) | (keys.fire ? 16u : 0u);
        held = static_cast<std::uint16_t>((held & ~playerMask(player)) | (five << first));
    }

    bool operator==(const FrameInput& o) const { return held == o.held; }
    bool operator!=(const FrameInput& o) const { return held != o.held; }
};
