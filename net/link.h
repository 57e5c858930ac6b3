#pragma once
// The connection to the other machine as the session sees it: datagrams to send,
// events to take. ENet is one implementation (transport.h); the tests have another, in
// memory, with whatever delay, loss and disorder they choose.

#include <cstdint>

#include "net/byte_io.h"

namespace net {

/// How a message travels.
enum class Delivery {
    Reliable,     ///< arrives once, in order with the other reliable ones, however long it takes
    Unsequenced,  ///< arrives at once or not at all, perhaps out of order; for what is sent again anyway
};

struct LinkEvent {
    enum class Kind {
        Connected,      ///< the other side is there (the host: one has connected)
        Received,       ///< a datagram from the other side, in bytes
        Closed,         ///< the other side closed the connection, as the game does
        Dropped,        ///< the other side ended the connection without the game's goodbye
        Lost,           ///< the library gave up on the other side: it stopped answering
        ConnectFailed,  ///< the joiner could not reach the host
    };
    Kind kind = Kind::Received;
    Bytes bytes;  ///< for Received
};

class PeerLink {
public:
    virtual ~PeerLink() = default;
    /// Queues a message for the other side; nothing happens when there is none.
    virtual void send(const Bytes& message, Delivery how) = 0;
    /// Hands everything queued to the network now.
    virtual void flush() = 0;
    /// Takes the next event without waiting; false when there is none.
    virtual bool poll(LinkEvent& event) = 0;
    /// Waits until an event may be there or waitUs microseconds have passed.
    virtual void wait(std::int64_t waitUs) = 0;
    /// Ends the connection after what was sent has arrived, waiting a bounded time.
    /// lastWord, when not empty, is sent again unsequenced now and then meanwhile: on a
    /// lossy link it gets there sooner than the library's resends of it.
    virtual void close(const Bytes& lastWord) = 0;
    /// The host forgets its current peer at once and takes the next that connects.
    virtual void drop() = 0;
    /// The host plays with its current peer: every other connection is refused from now on.
    virtual void settle() {}
    /// Whether the joiner has heard any datagram of the host since it last asked, the
    /// library's own (acknowledgements, resends) included: on connecting, the host may
    /// still be completing the library's handshake before it can say anything.
    virtual bool heardAnything() { return false; }
};

}  // namespace net
