#pragma once
// The match as the rollback engine plays it: a saved match in each of the engine's
// slots, the checksum both machines compare, and the frame run again unseen. Where the
// frames' keys come from, how a first run is shown and what becomes of a settled frame
// are left to the window and the headless player.

#include <array>
#include <cstdint>

#include "net/rollback.h"
#include "shell/match_state.h"
#include "shell/session.h"

/// A frame run again after a correction: the world's step and the camera's move as the
/// frame makes them, and the wrap of every position that its drawing makes, but no
/// picture and no sound. It leaves the match exactly as the frame itself does.
void runFrameUnseen(Session& session, const FrameInput& input);

class MatchRollback : public net::RollbackGame {
public:
    /// session must outlive this.
    explicit MatchRollback(Session& session) : session_(session) {}

    void saveState(int slot) override { slots_.at(static_cast<std::size_t>(slot)) = saveMatch(session_); }
    void restoreState(int slot) override { restoreMatch(session_, slots_.at(static_cast<std::size_t>(slot))); }
    /// Over what both machines compute alike: each machine's overlay is its own.
    std::uint64_t checksum() override { return matchChecksum(session_, false); }

protected:
    Session& session() { return session_; }

private:
    Session& session_;
    std::array<MatchState, net::ROLLBACK_SLOTS> slots_;
};
