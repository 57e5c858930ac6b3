/*
 * Schedules frames by a due time in microseconds. start() sets it; ran() moves it on by a period,
 * stretched if asked, and closes an open hold. Held time adds up apart from the schedule and is
 * read in whole periods.
 */
#include "net/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace net {

FramePacer::FramePacer(int frameRate) : interval_(1e6 / frameRate) {}

void FramePacer::start(std::int64_t nowUs) {
    started_ = true;
    due_ = static_cast<double>(nowUs);
    holding_ = false;
}

std::int64_t FramePacer::usUntilDue(std::int64_t nowUs) const {
    if (!started_) return static_cast<std::int64_t>(interval_);
    if (holding_) return static_cast<std::int64_t>(interval_);
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(due_ - static_cast<double>(nowUs))));
}

void FramePacer::ran(std::int64_t nowUs, double stretch) {
    if (holding_) heldUs_ += static_cast<double>(nowUs) - heldSince_;
    holding_ = false;
    // Counting from the old due time, not from nowUs, keeps small delays from adding up.
    due_ += interval_ * (1.0 + std::clamp(stretch, 0.0, 1.0));
    // Behind the clock: at most MAX_FRAMES_MADE_UP more are due at once.
    due_ = std::max(due_, static_cast<double>(nowUs) - (MAX_FRAMES_MADE_UP - 1) * interval_);
}

void FramePacer::hold(std::int64_t nowUs) {
    // A repeated call must not move the start of the hold.
    if (holding_) return;
    holding_ = true;
    heldSince_ = static_cast<double>(nowUs);
}

std::int64_t FramePacer::stalledFrames(std::int64_t nowUs) const {
    const double held = heldUs_ + (holding_ ? static_cast<double>(nowUs) - heldSince_ : 0.0);
    return static_cast<std::int64_t>(held / interval_);
}

}  // namespace net
