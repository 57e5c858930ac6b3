#pragma once
// The game's random generator: a 15-bit linear congruential generator of our own,
// because the C library's rand() here returns 31 bits and the game's formulas divide
// and mask on the range 0 ... 32767. Each world holds its own.

#include <cstdint>

/// Largest value GameRandom::next() can return.
constexpr int GAME_RAND_MAX = 32767;

/// Where a sequence stands: enough to go on from the same place later.
struct GameRandState {
    std::uint32_t state;  ///< the generator's 32 bits
    std::uint64_t draws;  ///< numbers drawn since the last seeding
};

class GameRandom {
public:
    /// Restart the sequence from seed s and reset the draw count.
    void seed(std::uint32_t s) {
        state_ = s;
        draws_ = 0;
    }
    /// Next number of the sequence, 0 ... 32767.
    int next();
    /// How many numbers have been drawn since the last seeding.
    std::uint64_t draws() const { return draws_; }

    /// The generator as it stands now.
    GameRandState save() const { return GameRandState{state_, draws_}; }
    /// Puts the generator back where saved stood.
    void restore(const GameRandState& saved) {
        state_ = saved.state;
        draws_ = saved.draws;
    }

private:
    std::uint32_t state_ = 1;
    std::uint64_t draws_ = 0;
};

/// A uniform fraction in [0, 1): r * 2^-15.
inline double randomFraction(int r) { return r * (1.0 / 32768.0); }
