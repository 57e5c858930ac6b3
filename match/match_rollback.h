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

protected:
    Match& match() { return match_; }

private:
    Match& match_;
    std::array<MatchState, net::ROLLBACK_SLOTS> slots_;
};
