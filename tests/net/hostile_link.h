#pragma once
// A peer that turns hostile: from the moment it is switched on, what its session sends
// is changed on the way out as the mode says, and it never says goodbye. The session
// behind it plays on unaware, so the other side sees a peer that is still there.

#include <cstdint>

#include "net/link.h"
#include "net/protocol.h"

namespace hostile {

enum class Mode {
    PingsOnly,   ///< pings and pongs, nothing of the match
    NoKeys,      ///< every message, but inputs without keys
    OldKeys,     ///< inputs carry only keys of frames sent before it turned
    NoInputs,    ///< checksums, pings, pongs: no inputs at all
    NoGreeting,  ///< everything but its Hello
};

class Link : public net::PeerLink {
public:
    Link(net::PeerLink& inner, Mode mode) : inner_(inner), mode_(mode) {}
    /// From now on (with the last frame of keys it had sent).
    void turn(std::int64_t lastKeysSent) {
        on_ = true;
        frozen_ = lastKeysSent;
    }

    bool turned() const { return on_; }

    void send(const net::Bytes& message, net::Delivery how) override {
        net::Message m;
        if (!on_ || !net::decode(message, m)) {
            inner_.send(message, how);
            return;
        }
        const net::MessageType type = net::typeOf(m);
        const bool ping = type == net::MessageType::Ping || type == net::MessageType::Pong;
        switch (mode_) {
            case Mode::PingsOnly:
                if (ping) inner_.send(message, how);
                return;
            case Mode::NoInputs:
                if (type != net::MessageType::Input) inner_.send(message, how);
                return;
            case Mode::NoGreeting:
                if (type != net::MessageType::Hello) inner_.send(message, how);
                return;
            case Mode::NoKeys:
            case Mode::OldKeys:
                if (type == net::MessageType::Input) {
                    auto& in = std::get<net::InputMessage>(m);
                    const std::int64_t keep = mode_ == Mode::NoKeys ? 0 : frozen_ - in.first + 1;
                    in.keys.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(keep, in.keys.size()))));
                    inner_.send(net::encode(m), how);
                } else {
                    inner_.send(message, how);
                }
                return;
        }
    }
    void flush() override { inner_.flush(); }
    void settle() override { inner_.settle(); }
    bool heardAnything() override { return inner_.heardAnything(); }
    bool poll(net::LinkEvent& event) override { return inner_.poll(event); }
    void wait(std::int64_t waitUs) override { inner_.wait(waitUs); }
    // A hostile peer stays: its session's goodbye never leaves.
    void close(const net::Bytes& lastWord) override {
        if (!on_) inner_.close(lastWord);
    }
    void drop() override {
        if (!on_) inner_.drop();
    }

private:
    net::PeerLink& inner_;
    Mode mode_;
    bool on_ = false;
    std::int64_t frozen_ = 0;
};

}  // namespace hostile
