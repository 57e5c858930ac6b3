#pragma once
// The game's one random generator: a 15-bit linear congruential generator of our own,
// because the C library's rand() here returns 31 bits and the game's formulas divide
// and mask on the range 0 ... 32767.

#include <cstdint>

/// Largest value gameRand() can return.
constexpr int GAME_RAND_MAX = 32767;

/// Restart the sequence from seed s and reset the draw count.
void seedGameRand(std::uint32_t s);

/// Next number of the sequence, 0 ... 32767.
int gameRand();

/// How many numbers have been drawn since the last seeding.
std::uint64_t gameRandDraws();

/// Where the sequence stands: enough to go on from the same place later.
struct GameRandState {
    std::uint32_t state;  ///< the generator's 32 bits
    std::uint64_t draws;  ///< numbers drawn since the last seeding
};

/// The generator as it stands now.
GameRandState saveGameRand();
/// Puts the generator back where saved stood.
void restoreGameRand(const GameRandState& saved);

/// A uniform fraction in [0, 1): r * 2^-15.
inline double randomFraction(int r) { return r * (1.0 / 32768.0); }
