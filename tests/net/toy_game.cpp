/*
 * Computes a made-up match as a chain of 64-bit hashes, either in one straight pass or frame by
 * frame as a rollback engine asks. Keys depend on nothing but seed and frame number, so a frame
 * asked for again gets the same ones. Both ways go through step, which lets their histories be
 * compared entry by entry.
 */
#include "toy_game.h"

#include <cstdio>
#include <fstream>

namespace toy {
namespace {

// Each line can be undone, so the function is one to one: states that differ stay different
// through later steps with equal input.
std::uint64_t mix(std::uint64_t x) {
    // splitmix64's finaliser: every input bit reaches every output bit.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

constexpr std::uint16_t PLAYERS_MASK = FrameInput::PLAYER1_MASK | FrameInput::PLAYER2_MASK;

}  // namespace

std::uint64_t step(std::uint64_t state, std::int64_t frame, const FrameInput& input) {
    return mix(state ^ mix(static_cast<std::uint64_t>(frame) << 16 | (input.held & PLAYERS_MASK)));
}

PlayerKeys keys(std::uint32_t seed, std::int64_t frame) {
    // Spans of 4 ... 11 frames, each with its own keys.
    std::int64_t span = 0;
    std::int64_t start = 1;
    // Walks from frame 1 on each call. Were the first length 6, frame 7 would fail 7 < 1 + 6 and
    // open span 1.
    for (;;) {
        const std::int64_t length = 4 + static_cast<std::int64_t>(mix(seed * 1000003ull + span) % 8);
        if (frame < start + length) break;
        start += length;
        ++span;
    }
    return net::keysOfBits(static_cast<std::uint8_t>(mix(seed ^ (static_cast<std::uint64_t>(span) << 32)) & 31));
}

FrameInput merged(std::uint32_t seed1, std::uint32_t seed2, std::int64_t frame) {
    FrameInput in;
    in.setPlayer(1, keys(seed1, frame));
    in.setPlayer(2, keys(seed2, frame));
    return in;
}

std::vector<FinalFrame> straightRun(std::uint32_t seed1, std::uint32_t seed2, std::int64_t frames) {
    std::vector<FinalFrame> out;
    std::uint64_t state = START;
    for (std::int64_t f = 1; f <= frames; ++f) {
        const FrameInput in = merged(seed1, seed2, f);
        state = step(state, f, in);
        out.push_back(FinalFrame{f, in.held, state});
    }
    return out;
}

bool writeFrames(const std::string& path, const std::vector<FinalFrame>& frames) {
    std::ofstream out(path);
    for (const auto& f : frames) {
        char line[64];
        std::snprintf(line, sizeof line, "%lld %03x %016llx\n", static_cast<long long>(f.frame), f.held,
                      static_cast<unsigned long long>(f.state));
        out << line;
    }
    return static_cast<bool>(out);
}

FrameInput Game::readLocalInput(std::int64_t frame) {
    localReads.push_back(frame);
    return local_(frame);
}

void Game::runFrame(const FrameInput& input, const net::FrameRun& run) {
    state_ = step(state_, run.frame, input);
    if (run.frame == perturbAt) ++state_;
    // A rerun overwrites its frame's slot, so frameFinal reads the last run. Frame 70 reuses the
    // slot of frame 6: a frame must be made final before the 64th frame after it runs.
    after_[run.frame % after_.size()] = state_;
    runs.push_back(Run{run.frame, run.rerun, input.held});
}

void Game::frameFinal(std::int64_t frame, const FrameInput& input) {
    finals.push_back(FinalFrame{frame, static_cast<std::uint16_t>(input.held & PLAYERS_MASK), after_[frame % after_.size()]});
}

}  // namespace toy
