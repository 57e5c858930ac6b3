#pragma once
// Rollback: each machine runs its own player's keys at once (after the input delay) and
// predicts the other player's keys as the last ones it received. When the real keys of
// a frame already run arrive and differ from the prediction, the state saved before that
// frame is restored and every frame since is run again, so the present is corrected.
//
// The engine knows nothing of the network: the session hands it the other player's
// keys as they arrive and sends what it reads back. It knows nothing of the game either,
// beyond the small interface below.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>

#include "net/net_limits.h"
#include "net/player_bits.h"
#include "world/frame_input.h"

namespace net {

/// Saved states the game keeps: one before each frame that may be run again, and one spare.
constexpr int ROLLBACK_SLOTS = MAX_AHEAD + 2;

/// Frames of each kind of input the engine remembers.
constexpr int INPUT_HISTORY = 256;

/// Which run of a frame the game is asked for.
struct FrameRun {
    std::int64_t frame = 0;  ///< the frame's number, from 1
    bool rerun = false;      ///< run again after a correction: play no sound cues and draw nothing
};

/// What a game implements to be played with rollback.
class RollbackGame {
public:
    virtual ~RollbackGame() = default;
    /// The machine's input for frame: its own player's five keys in that player's place,
    /// and Backspace and Escape. Asked once per frame, in order, input-delay frames before
    /// the frame runs (frames 1 ... 1 + delay before the first).
    virtual FrameInput readLocalInput(std::int64_t frame) = 0;
    /// Copies everything a frame reads and changes into slot (0 ... ROLLBACK_SLOTS - 1).
    virtual void saveState(int slot) = 0;
    /// Makes the state saved in slot the current one.
    virtual void restoreState(int slot) = 0;
    /// Runs one frame from the current state with input. Each frame runs once with rerun
    /// false (that run shows the picture and plays the cues), then perhaps again with rerun true.
    virtual void runFrame(const FrameInput& input, const FrameRun& run) = 0;
    /// 64-bit checksum of the current state, over every field.
    virtual std::uint64_t checksum() = 0;
    /// Frame is final: both players' keys are known and it will not run again. Called once
    /// per frame, in order, after the run it refers to; input is the input it ran with. At
    /// most MAX_AHEAD + 1 frames run are not final yet, so a game that writes out each
    /// final frame (a trace, a recording) keeps what it needs of that many.
    virtual void frameFinal(std::int64_t frame, const FrameInput& input) {
        (void)frame;
        (void)input;
    }
    /// Whether the game itself ends the match after frame, which has just become final
    /// (the last round of a match of rounds): no later frame is made final. Both
    /// machines compute it alike from the same frames.
    virtual bool matchEndsAfter(std::int64_t frame) {
        (void)frame;
        return false;
    }
};

/// Frame numbers, the keys of both players, the saved states and the corrections.
class RollbackEngine {
public:
    /// localPlayer 1 or 2; inputDelay 0 ... MAX_INPUT_DELAY frames.
    RollbackEngine(RollbackGame& game, int localPlayer, int inputDelay);

    /// Stores the other player's keys (playerBits) of frame remoteReceived() + 1.
    void addRemote(std::uint8_t bits);
    /// The match ends after frame: no later frame is read or run, and none is made final.
    /// The earliest end wins; never before the last final frame.
    void endAfter(std::int64_t frame);

    /// Runs again, from the first frame whose prediction proved wrong, up to frame().
    void correct();
    /// The next frame may run: it is within MAX_AHEAD of the other's last received keys
    /// and not past the end.
    bool canAdvance() const;
    /// Reads the local input it needs and runs the next frame. Only when canAdvance(),
    /// and after correct().
    void advance();
    /// Hands the frames that became final to the game, and each checksum frame among
    /// them (a multiple of CHECKSUM_INTERVAL) with its checksum to onChecksum. After correct().
    void finalize(const std::function<void(std::int64_t frame, std::uint64_t checksum)>& onChecksum);

    /// The last frame run: the current state is the state after it.
    std::int64_t frame() const { return frame_; }
    /// The last frame of local input read.
    std::int64_t localLatest() const { return localLatest_; }
    /// The last frame of the other player's keys received, with every frame before it.
    std::int64_t remoteReceived() const { return remoteReceived_; }
    /// The last final frame.
    std::int64_t finalFrame() const { return final_; }
    /// The last frame of the match; the largest int64 while no end is set.
    std::int64_t endFrame() const { return end_; }
    /// The match has ended: every frame up to its end is final.
    bool finished() const { return final_ == end_; }

    /// This machine's player's keys (playerBits) of frame, one of the last INPUT_HISTORY read.
    std::uint8_t localBits(std::int64_t frame) const;
    /// Whether the other player's keys of frame are still remembered (received and recent).
    bool remembersRemote(std::int64_t frame) const;
    /// The other player's keys (playerBits) of a remembered frame.
    std::uint8_t remoteBits(std::int64_t frame) const { return remote_[index(frame)]; }

    int localPlayer() const { return localPlayer_; }
    int inputDelay() const { return delay_; }
    /// How many corrections ran frames again.
    std::int64_t rollbacks() const { return rollbacks_; }
    /// The most frames one correction ran again.
    int deepest() const { return deepest_; }

private:
    static int index(std::int64_t frame) { return static_cast<int>(frame % INPUT_HISTORY); }
    static int slotOf(std::int64_t frame) { return static_cast<int>(frame % ROLLBACK_SLOTS); }
    void readLocal();
    void save(std::int64_t before);
    void run(std::int64_t frame, bool rerun);
    FrameInput inputOf(std::int64_t frame) const;

    RollbackGame& game_;
    int localPlayer_;
    int delay_;
    std::int64_t frame_ = 0;
    std::int64_t localLatest_ = 0;
    std::int64_t remoteReceived_ = 0;
    std::int64_t final_ = 0;
    std::int64_t end_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t firstWrong_ = std::numeric_limits<std::int64_t>::max();  // earliest frame run with a wrong prediction
    std::int64_t rollbacks_ = 0;
    int deepest_ = 0;

    std::array<std::uint16_t, INPUT_HISTORY> local_{};   // the machine's input, Backspace and Escape included
    std::array<std::uint8_t, INPUT_HISTORY> remote_{};   // the other's keys as received
    std::array<std::uint8_t, INPUT_HISTORY> used_{};     // the other's keys the last run of a frame used
    std::array<std::uint64_t, INPUT_HISTORY> checksum_{};
    std::array<std::int64_t, ROLLBACK_SLOTS> saved_{};   // the frame each slot holds the state before
};

}  // namespace net
