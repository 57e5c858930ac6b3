#include "net/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace net {

FramePacer::FramePacer(int frameRate) : interval_(1e6 / frameRate) {}

void FramePacer::start(std::int64_t nowUs) {
    started_ = true;
    due_ = static_cast<double>(nowUs);
    waiting_ = false;
}

std::int64_t FramePacer::usUntilDue(std::int64_t nowUs) const {
    if (!started_) return static_cast<std::int64_t>(interval_);
    const double at = waiting_ ? nextStall_ : due_;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(at - static_cast<double>(nowUs))));
}

void FramePacer::ran(std::int64_t nowUs, double stretch) {
    waiting_ = false;
    due_ += interval_ * (1.0 + std::clamp(stretch, 0.0, 1.0));
    // Behind the clock: at most MAX_FRAMES_MADE_UP more are due at once.
    due_ = std::max(due_, static_cast<double>(nowUs) - (MAX_FRAMES_MADE_UP - 1) * interval_);
}

bool FramePacer::stalled(std::int64_t nowUs) {
    if (!waiting_) {
        waiting_ = true;
        nextStall_ = due_;
    }
    if (static_cast<double>(nowUs) < nextStall_) return false;
    nextStall_ += interval_;
    return true;
}

}  // namespace net
