#pragma once
// Comparing the two machines' checksums of the same final frames. Each side sends the
// checksum of every final frame that is a multiple of CHECKSUM_INTERVAL, in order, on
// the reliable channel; whichever of the two checksums of a frame comes second is
// compared with the first.

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace net {

class ChecksumExchange {
public:
    /// This side's checksum of a final frame, in order. The frame where the two went
    /// apart, when the other's checksum of it is known and differs.
    std::optional<std::int64_t> ours(std::int64_t frame, std::uint64_t value);
    /// The other's checksum of frame. False (refused) unless the frame comes after the
    /// last one received from it and is not beyond latestPossible, the last frame the
    /// other can have made final. apart is set as for ours().
    bool theirs(std::int64_t frame, std::uint64_t value, std::int64_t latestPossible,
                std::optional<std::int64_t>& apart);

    /// The last frame of this side's checksums, 0 before the first.
    std::int64_t lastOurs() const { return lastOurs_; }
    /// Frames whose two checksums were compared and equal.
    std::int64_t agreed() const { return agreed_; }

private:
    std::optional<std::int64_t> match();

    using Entry = std::pair<std::int64_t, std::uint64_t>;
    std::deque<Entry> ours_, theirs_;  // not compared yet, oldest first
    std::int64_t lastOurs_ = 0;
    std::int64_t lastTheirs_ = 0;
    std::int64_t agreed_ = 0;
};

}  // namespace net
