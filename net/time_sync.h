#pragma once
// Keeping two machines in step. Each side tells the other its lag: its own frame minus
// the newest frame it has heard the other run. The lags include the time in transit on
// both sides, so half their difference is how far this side is ahead; the side ahead
// lengthens its frames a little until the two meet, and neither has to wait.

#include <cstdint>

namespace net {

class TimeSync {
public:
    /// An input message was heard: the other side had run remoteFrame, with its lag then.
    void heard(std::int64_t remoteFrame, int remoteLag);
    /// This side's lag at ourFrame, clamped to what a message carries (-127 ... 127).
    std::int8_t lagOf(std::int64_t ourFrame) const;
    /// Takes one sample of how far ahead this side is; once per frame.
    void sample(std::int64_t ourFrame);
    /// How far this side is ahead of the other, in frames, smoothed; negative when behind.
    double ahead() const { return ahead_; }
    /// The fraction by which to lengthen the next frame: 0 unless this side is ahead.
    double stretch() const;

private:
    bool heard_ = false;
    std::int64_t remoteNewest_ = 0;
    int remoteLag_ = 0;
    double ahead_ = 0;
};

}  // namespace net
