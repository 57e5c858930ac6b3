#pragma once
// What the host sends its spectators: its Hello, then every settled frame's input from
// frame 1 on, however late one joins, and the end. A spectator that does not keep up
// (its messages stay unacknowledged) is dropped, never waited for: the players' pace
// never depends on the spectators.

#include <cstdint>
#include <optional>
#include <vector>

#include "net/protocol.h"
#include "net/spectator_links.h"

namespace net {

/// Messages a spectator may have unacknowledged before it is sent more. Each message
/// carries all the frames settled since the last (up to MAX_SETTLED_PER_MESSAGE), so a
/// spectator gets as many frames a round trip as its link allows; the library throttles
/// a lossy link down to a message or two in flight anyway.
constexpr std::size_t SPECTATOR_IN_FLIGHT = 2;

class SpectatorSender {
public:
    explicit SpectatorSender(const Hello& hostHello) : hello_(encode(hostHello)) {}

    /// The next frame both players settled, in order: its input as it ran here.
    void settled(std::uint16_t held) { held_.push_back(held); }
    /// The match ended: Quit after its last frame, or Apart.
    void ended(const Bye& bye) { end_ = bye; }
    /// Takes new spectators, sends each what it lacks while it has few messages in
    /// flight, says the host is there to the ones that have it all, and drops one that
    /// acknowledged nothing for LOST_AFTER_US. all: everything that is left, whatever is
    /// in flight (at the end).
    /// playing: the last frame the host has run, which the players' settled frames follow.
    void serve(SpectatorLinks& links, std::int64_t nowUs, std::int64_t playing, bool all = false);
    /// Spectators being served.
    std::size_t watching() const { return watchers_.size(); }

private:
    struct Watcher {
        std::uintptr_t id;
        std::int64_t next = 1;             // the next frame to send it
        std::int64_t heldBackSinceUs = -1; // when its backlog filled
        std::int64_t lastSentUs = 0;
        bool saidBye = false;
    };

    Bytes hello_;
    std::vector<std::uint16_t> held_;  // frame f at f - 1
    std::optional<Bye> end_;
    std::vector<Watcher> watchers_;
};

}  // namespace net
