#pragma once
// The round trip, measured by pings that the other side answers at once. Only an
// answer to a ping still outstanding counts: a repeated or invented pong is refused.

#include <array>
#include <cstdint>

namespace net {

class RoundTrip {
public:
    /// The id of a new ping sent at nowUs.
    std::uint32_t ping(std::int64_t nowUs) {
        const std::uint32_t id = ++lastId_;
        sent_[id % sent_.size()] = Sent{id, nowUs};
        return id;
    }
    /// An answer to ping id arrived at nowUs. False when no such ping is outstanding.
    bool pong(std::uint32_t id, std::int64_t nowUs) {
        Sent& s = sent_[id % sent_.size()];
        if (id == 0 || s.id != id) return false;
        s.id = 0;
        totalUs_ += static_cast<double>(nowUs - s.atUs);
        ++count_;
        return true;
    }
    /// Mean round trip so far, in milliseconds; 0 before the first.
    double meanMs() const { return count_ ? totalUs_ / count_ / 1000.0 : 0.0; }
    /// Round trips measured.
    std::int64_t count() const { return count_; }

private:
    struct Sent {
        std::uint32_t id = 0;
        std::int64_t atUs = 0;
    };
    std::array<Sent, 16> sent_{};  // a ping unanswered for 16 intervals is lost
    std::uint32_t lastId_ = 0;
    double totalUs_ = 0;
    std::int64_t count_ = 0;
};

}  // namespace net
