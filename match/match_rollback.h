#pragma once
// The match as the rollback engine plays it: a saved match in each of the engine's
// slots, the checksum both machines compare, and the frame run again unseen. Where the
// frames' keys come from, how a first run is shown and what becomes of a settled frame
// are left to the window and the headless player.

#include <array>
#include <cstdint>

#include "match/match.h"
#include "match/match_state.h"
#include "net/rollback.h"

/// A frame run again after a correction: the match's step as the frame makes it, but
/// no picture and no sound. It leaves the match exactly as the frame itself does.
void runFrameUnseen(Match& match, const FrameInput& input);

class MatchRollback : public net::RollbackGame {
public:
    /// match must outlive this.
    explicit MatchRollback(Match& match) : match_(match) {}

    void saveState(int slot) override { slots_.at(static_cast<std::size_t>(slot)) = saveMatch(match_); }
    void restoreState(int slot) override { restoreMatch(match_, slots_.at(static_cast<std::size_t>(slot))); }
    /// Over what both machines compute alike: each machine's overlay is its own.
    std::uint64_t checksum() override { return matchChecksum(match_, false); }
    /// A match of rounds ends after the frame whose run saw its winner shown long enough.
    bool matchEndsAfter(std::int64_t frame) override;

    /// The rounds as the last final frame left them: the current match may be ahead of
    /// it, on keys not settled yet.
    const RoundState& settledRounds() const { return settled_; }

protected:
    Match& match() { return match_; }
    /// To be called after every run of a frame, first or again: keeps what the frame's
    /// rules came to until the frame is final.
    void noteRun(std::int64_t frame) { ran_[static_cast<std::size_t>(frame % RAN_KEPT)] = match_.rounds; }

private:
    // Frames run and not yet final are never more than MAX_AHEAD + 1.
    static constexpr int RAN_KEPT = 16;
    static_assert(RAN_KEPT > net::MAX_AHEAD + 1, "a frame's rounds would be overwritten before it is final");

    Match& match_;
    std::array<MatchState, net::ROLLBACK_SLOTS> slots_;
    std::array<RoundState, RAN_KEPT> ran_{};
    RoundState settled_;
};
