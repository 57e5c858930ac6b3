/*
 * Pairs two queues of frame checksums, both in ascending frame order, as either side's values
 * arrive. ours() and theirs() each append one entry and let match() consume what can be decided; a
 * difference is returned as its frame number.
 */
#include "net/checksum_exchange.h"

namespace net {
namespace {

// Checksums kept waiting for the other side's; a side this far behind is gone anyway.
constexpr std::size_t MAX_WAITING = 64;

}  // namespace

std::optional<std::int64_t> ChecksumExchange::match() {
    while (!ours_.empty() && !theirs_.empty()) {
        const Entry a = ours_.front();
        const Entry b = theirs_.front();
        // Later entries only have higher frames, so the older front can no longer find a partner.
        // With ours at 10 and 20 and theirs at 20, 10 is dropped and 20 compared.
        if (a.first < b.first) {
            ours_.pop_front();
        } else if (b.first < a.first) {
            theirs_.pop_front();
        } else {
            ours_.pop_front();
            theirs_.pop_front();
            if (a.second != b.second) return a.first;
            ++agreed_;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> ChecksumExchange::ours(std::int64_t frame, std::uint64_t value) {
    lastOurs_ = frame;
    ours_.emplace_back(frame, value);
    if (ours_.size() > MAX_WAITING) ours_.pop_front();
    return match();
}

bool ChecksumExchange::theirs(std::int64_t frame, std::uint64_t value, std::int64_t latestPossible,
                              std::optional<std::int64_t>& apart) {
    apart.reset();
    // lastTheirs_ starts at 0 and moves only on acceptance, so frame 0 and repeats are refused. A
    // full queue refuses here, whereas ours() drops its oldest entry.
    if (frame <= lastTheirs_ || frame > latestPossible || theirs_.size() >= MAX_WAITING) return false;
    lastTheirs_ = frame;
    theirs_.emplace_back(frame, value);
    apart = match();
    return true;
}

}  // namespace net
