#pragma once
// The host's side of its spectators, as the session sees it: machines that connected to
// watch, each sent the match's settled frames on a reliable channel of its own. They
// count toward nothing the players' connection and handshake check.

#include <cstddef>
#include <cstdint>

#include "net/byte_io.h"

namespace net {

class SpectatorLinks {
public:
    virtual ~SpectatorLinks() = default;
    /// A spectator that connected since the last call, its id; false when there is none.
    virtual bool newSpectator(std::uintptr_t& id) = 0;
    /// Whether spectator id is still connected.
    virtual bool hasSpectator(std::uintptr_t id) const = 0;
    /// Queues a reliable message for spectator id, sent with the next flush.
    virtual void sendToSpectator(std::uintptr_t id, const Bytes& message) = 0;
    /// Messages queued for spectator id and not acknowledged yet.
    virtual std::size_t spectatorBacklog(std::uintptr_t id) const = 0;
    /// Lets spectator id go at once.
    virtual void dropSpectator(std::uintptr_t id) = 0;
};

}  // namespace net
