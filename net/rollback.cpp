/*
 * Runs a match ahead on guessed remote keys and repairs it when the real ones differ. addRemote()
 * notes the earliest mismatch, correct() restores the state saved before it and reruns up to the
 * present, advance() runs one new frame, and finalize() hands over frames that can no longer
 * change. While a mismatch is pending, advance() and finalize() throw, so correct() comes first.
 * Inputs and checksums sit in rings indexed by frame modulo INPUT_HISTORY, saved states in
 * ROLLBACK_SLOTS slots.
 */
#include "net/rollback.h"

#include <algorithm>
#include <stdexcept>

namespace net {
namespace {

int otherPlayer(int player) { return player == 1 ? 2 : 1; }

std::uint16_t bitsInPlace(std::uint8_t bits, int player) {
    FrameInput in;
    in.setPlayer(player, keysOfBits(bits));
    return in.held;
}

}  // namespace

RollbackEngine::RollbackEngine(RollbackGame& game, int localPlayer, int inputDelay)
    : game_(game), localPlayer_(localPlayer), delay_(inputDelay) {
    if (localPlayer != 1 && localPlayer != 2) throw std::invalid_argument("rollback: the local player must be 1 or 2");
    if (inputDelay < 0 || inputDelay > MAX_INPUT_DELAY)
        throw std::invalid_argument("rollback: the input delay must be 0 ... 8 frames");
    // Frames count from 1, so -1 matches none of them and marks a slot without a state.
    saved_.fill(-1);
}

void RollbackEngine::addRemote(std::uint8_t bits) {
    const std::int64_t f = remoteReceived_ + 1;
    remote_[index(f)] = bits;
    remoteReceived_ = f;
    // used_ has an entry for f only once f has run; a frame still ahead will take the received
    // keys directly.
    if (f <= frame_ && used_[index(f)] != bits) firstWrong_ = std::min(firstWrong_, f);
}

// A final frame cannot be taken back: with final_ at 120, an end of 100 becomes 120.
void RollbackEngine::endAfter(std::int64_t frame) { end_ = std::min(end_, std::max(frame, final_)); }

bool RollbackEngine::canAdvance() const { return frame_ < end_ && frame_ + 1 - remoteReceived_ <= MAX_AHEAD; }

void RollbackEngine::readLocal() {
    const std::int64_t f = localLatest_ + 1;
    const FrameInput in = game_.readLocalInput(f);
    // Only this machine's player and its own keys: the other player's keys of a local
    // source (a script holding both) are not this machine's to give.
    local_[index(f)] = static_cast<std::uint16_t>(
        in.held & (FrameInput::MACHINE_MASK | FrameInput::playerMask(localPlayer_)));
    localLatest_ = f;
    // Escape ends the match after its frame, on both machines: nothing later is read.
    if (in.has(GameKey::ESC)) end_ = std::min(end_, f);
}

std::uint8_t RollbackEngine::localBits(std::int64_t frame) const {
    FrameInput in;
    in.held = local_[index(frame)];
    return playerBits(in.player(localPlayer_));
}

bool RollbackEngine::remembersRemote(std::int64_t frame) const {
    // With 300 received, frames 45 to 300 are remembered; frame 44 shares its ring entry with 300
    // and is overwritten.
    return frame >= 1 && frame <= remoteReceived_ && frame > remoteReceived_ - INPUT_HISTORY;
}

FrameInput RollbackEngine::inputOf(std::int64_t frame) const {
    FrameInput in;
    // The OR cannot mix the players' keys, because readLocal() masked the other player's bits out
    // of local_.
    in.held = static_cast<std::uint16_t>(local_[index(frame)] | bitsInPlace(used_[index(frame)], otherPlayer(localPlayer_)));
    return in;
}

void RollbackEngine::save(std::int64_t before) {
    game_.saveState(slotOf(before));
    saved_[slotOf(before)] = before;
}

void RollbackEngine::run(std::int64_t frame, bool rerun) {
    // The other's keys as received, or else the last ones received.
    const std::int64_t known = std::min(frame, remoteReceived_);
    // With keys received up to 7, frame 10 runs on those of frame 7; before any arrive, on no
    // keys. Set before inputOf(), which reads it.
    used_[index(frame)] = known == frame ? remote_[index(frame)] : known >= 1 ? remote_[index(known)] : 0;
    game_.runFrame(inputOf(frame), FrameRun{frame, rerun});
    // A rerun overwrites the value, so finalize() reports the checksum of the last run.
    if (frame % CHECKSUM_INTERVAL == 0) checksum_[index(frame)] = game_.checksum();
}

void RollbackEngine::correct() {
    if (firstWrong_ > frame_) return;
    const std::int64_t from = firstWrong_;
    firstWrong_ = std::numeric_limits<std::int64_t>::max();
    // Slots are reused, so the frame number is checked before the state is trusted.
    if (saved_[slotOf(from)] != from) throw std::logic_error("rollback: no state saved before the frame to run again");
    game_.restoreState(slotOf(from));
    for (std::int64_t f = from; f <= frame_; ++f) {
        // A frame still run on a prediction may have to run again later.
        if (f > from && f > remoteReceived_) save(f);
        run(f, true);
    }
    ++rollbacks_;
    deepest_ = std::max(deepest_, static_cast<int>(frame_ - from + 1));
}

// With a delay of 2, the first call reads local frames 1 to 3, and each later call reads one more
// until the end.
void RollbackEngine::advance() {
    if (!canAdvance()) throw std::logic_error("rollback: advance() when the next frame may not run");
    if (firstWrong_ <= frame_) throw std::logic_error("rollback: advance() before correct()");
    const std::int64_t next = frame_ + 1;
    while (localLatest_ < next + delay_ && localLatest_ < end_) readLocal();
    // A frame whose remote keys are already here is never rerun, so it needs no saved state.
    if (next > remoteReceived_) save(next);
    run(next, false);
    frame_ = next;
}

void RollbackEngine::finalize(const std::function<void(std::int64_t, std::uint64_t)>& onChecksum) {
    if (firstWrong_ <= frame_) throw std::logic_error("rollback: finalize() before correct()");
    const std::int64_t upTo = std::min({frame_, remoteReceived_, end_});
    for (std::int64_t f = final_ + 1; f <= upTo; ++f) {
        game_.frameFinal(f, inputOf(f));
        if (f % CHECKSUM_INTERVAL == 0 && onChecksum) onChecksum(f, checksum_[index(f)]);
        if (game_.matchEndsAfter(f)) {
            end_ = std::min(end_, f);
            break;
        }
    }
    // end_ is taken again because matchEndsAfter() may have lowered it below upTo in the loop.
    final_ = std::max(final_, std::min(upTo, end_));
}

}  // namespace net
