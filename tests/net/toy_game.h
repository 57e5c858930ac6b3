#pragma once
// A stand-in for the match that the network library's tests drive: its whole state is
// a hash chain over the frame numbers and both players' keys, so two machines agree on
// it exactly when they ran the same inputs in the same order, and a straight run of the
// merged inputs says what both must have come to.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/rollback.h"
#include "world/frame_input.h"

namespace toy {

/// The state after frame, from the state before it and the frame's input. Only the
/// players' keys count: the machine's own keys are no part of the match.
std::uint64_t step(std::uint64_t state, std::int64_t frame, const FrameInput& input);

/// The state before the first frame.
constexpr std::uint64_t START = 0x9E3779B97F4A7C15ull;

/// A player's own keys at frame, from its seed: they hold for a few frames, then change,
/// so that a prediction is mostly right and sometimes wrong.
PlayerKeys keys(std::uint32_t seed, std::int64_t frame);

/// The input of frame in a straight run: player 1's keys from seed1, player 2's from seed2.
FrameInput merged(std::uint32_t seed1, std::uint32_t seed2, std::int64_t frame);

/// One frame as both machines finally decided it.
struct FinalFrame {
    std::int64_t frame;
    std::uint16_t held;   ///< the players' keys (machine keys left out)
    std::uint64_t state;  ///< the state after it

    bool operator==(const FinalFrame& o) const { return frame == o.frame && held == o.held && state == o.state; }
};

/// Frames 1 ... frames run one after the other with the merged inputs.
std::vector<FinalFrame> straightRun(std::uint32_t seed1, std::uint32_t seed2, std::int64_t frames);

/// Writes frames one line each ("frame keys state", the last two in hex); false when it cannot.
bool writeFrames(const std::string& path, const std::vector<FinalFrame>& frames);

class Game : public net::RollbackGame {
public:
    using LocalSource = std::function<FrameInput(std::int64_t frame)>;
    explicit Game(LocalSource local) : local_(std::move(local)) {}

    FrameInput readLocalInput(std::int64_t frame) override;
    void saveState(int slot) override { slots_.at(slot) = state_; }
    void restoreState(int slot) override { state_ = slots_.at(slot); }
    void runFrame(const FrameInput& input, const net::FrameRun& run) override;
    std::uint64_t checksum() override { return state_; }
    void frameFinal(std::int64_t frame, const FrameInput& input) override;

    /// A frame at which this game adds one to its state: a machine that goes its own way.
    std::int64_t perturbAt = 0;

    std::uint64_t state() const { return state_; }
    /// Every frame made final, in order.
    std::vector<FinalFrame> finals;
    /// The frames asked for as local input, in order.
    std::vector<std::int64_t> localReads;
    /// Every run: the frame, whether it was a rerun, and the input.
    struct Run {
        std::int64_t frame;
        bool rerun;
        std::uint16_t held;
    };
    std::vector<Run> runs;

private:
    LocalSource local_;
    std::uint64_t state_ = START;
    std::array<std::uint64_t, net::ROLLBACK_SLOTS> slots_{};
    std::array<std::uint64_t, 64> after_{};  // the state after each recent frame's last run
};

}  // namespace toy
