#include "net/time_sync.h"

#include <algorithm>

namespace net {
namespace {

// A sample counts for 1/16: the lags jump by whole frames and with every late datagram.
constexpr double SMOOTHING = 1.0 / 16.0;
// Within a frame either way the two are in step.
constexpr double IN_STEP_FRAMES = 1.0;
// Each frame ahead beyond that lengthens frames by 5 %, at most by 15 %.
constexpr double STRETCH_PER_FRAME = 0.05;
constexpr double MAX_STRETCH = 0.15;

}  // namespace

void TimeSync::heard(std::int64_t remoteFrame, int remoteLag) {
    // Datagrams arrive out of order: only the newest says where the other side is.
    if (heard_ && remoteFrame < remoteNewest_) return;
    heard_ = true;
    remoteNewest_ = remoteFrame;
    remoteLag_ = remoteLag;
}

std::int8_t TimeSync::lagOf(std::int64_t ourFrame) const {
    const std::int64_t lag = heard_ ? ourFrame - remoteNewest_ : 0;
    return static_cast<std::int8_t>(std::clamp<std::int64_t>(lag, -127, 127));
}

void TimeSync::sample(std::int64_t ourFrame) {
    if (!heard_) return;
    const double sample = (lagOf(ourFrame) - remoteLag_) / 2.0;
    ahead_ += (sample - ahead_) * SMOOTHING;
}

double TimeSync::stretch() const {
    if (ahead_ <= IN_STEP_FRAMES) return 0;
    return std::min(MAX_STRETCH, (ahead_ - IN_STEP_FRAMES * 0.5) * STRETCH_PER_FRAME);
}

}  // namespace net
