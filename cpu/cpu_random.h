#pragma once
// The computer player's own random numbers. It never draws from the game's generator:
// a match replayed from its recorded keys must draw exactly what the match drew.

#include <cstdint>

namespace cpu {

/// A small 64-bit generator (splitmix64): integer arithmetic only, so every machine
/// gives the same sequence for the same seed.
class CpuRandom {
public:
    /// The sequence of seed, kept apart for each player so two computer players with
    /// one seed do not play alike.
    explicit CpuRandom(std::uint64_t seed = 1, int player = 1);

    /// Next 64 random bits.
    std::uint64_t next();
    /// A uniform fraction in [0, 1).
    double fraction();
    /// A uniform number in [-1, 1).
    double signedFraction() { return 2 * fraction() - 1; }
    /// True with probability p.
    bool chance(double p) { return fraction() < p; }

private:
    std::uint64_t state_;
};

}  // namespace cpu
