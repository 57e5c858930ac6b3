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
    /// Microseconds until the next frame is due; a frame period while one is held back
    /// (it runs when the other side's keys arrive, not at a time).
    std::int64_t usUntilDue(std::int64_t nowUs) const;
    /// A frame ran. stretch lengthens the time to the next by that fraction (0 ... 1).
    void ran(std::int64_t nowUs, double stretch);
    /// A frame is due and held back until the other side's keys arrive.
    void hold(std::int64_t nowUs);
    /// Time spent holding frames back, in frame periods, rounded down; the hold going on counts.
    std::int64_t stalledFrames(std::int64_t nowUs) const;

    /// The nominal time between frames, in microseconds.
    double intervalUs() const { return interval_; }

private:
    double interval_;
    bool started_ = false;
    double due_ = 0;          // when the next frame is due
    bool holding_ = false;    // a frame is due and held back
    double heldSince_ = 0;    // when the hold going on began
    double heldUs_ = 0;       // the holds that ended
};

}  // namespace net
