/*
 * Adds an odd constant to the state on every draw and scrambles the sum into the result.
 */
#include "cpu/cpu_random.h"

namespace cpu {

CpuRandom::CpuRandom(std::uint64_t seed, int player)
    : state_(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(player) * 0xD1B54A32D192ED03ull) {}

std::uint64_t CpuRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 53 bits fit a double exactly, so nothing rounds up to 1.
double CpuRandom::fraction() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace cpu
