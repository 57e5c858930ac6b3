#pragma once
// The pace of a network match: one frame every 1/70 s by the clock, not by the
// display, so that both machines keep the same pace whatever their screens. A frame
// that had to wait for the other side is made up afterwards, a few at most, so a short
// hold-up on the network does not leave the match behind the clock for good.

#include <cstdint>

namespace net {

/// Frames a machine may make up at once after waiting.
constexpr int MAX_FRAMES_MADE_UP = 4;

class FramePacer {
public:
    /// frameRate in frames per second.
    explicit FramePacer(int frameRate);

    /// The first frame is due at nowUs (microseconds of any steady clock).
    void start(std::int64_t nowUs);
    bool started() const { return started_; }
    /// A frame is due.
    bool due(std::int64_t nowUs) const { return started_ && nowUs >= due_; }
    /// Microseconds until the next frame is due, or while waiting for the other side,
    /// until the next stalled frame is counted; 0 when one is due now.
    std::int64_t usUntilDue(std::int64_t nowUs) const;
    /// A frame ran. stretch lengthens the time to the next by that fraction (0 ... 1).
    void ran(std::int64_t nowUs, double stretch);
    /// A frame was due and could not run. True when this counts one more stalled frame:
    /// once for every frame period spent waiting.
    bool stalled(std::int64_t nowUs);

    /// The nominal time between frames, in microseconds.
    double intervalUs() const { return interval_; }

private:
    double interval_;
    bool started_ = false;
    double due_ = 0;          // when the next frame is due
    bool waiting_ = false;    // a frame is due and held back
    double nextStall_ = 0;    // when, while waiting, the next stalled frame is counted
};

}  // namespace net
