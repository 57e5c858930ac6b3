/*
 * Carries link events between two in-memory ends through one list of timed deliveries. Sending or
 * closing posts an event, which is lost, held during a cut, or stamped with an arrival time;
 * advance() then moves what is due into the receiver's inbox for poll(). Apart from inject(),
 * nothing reaches an inbox until advance() runs. Delays count from the clock it last set.
 */
#include "fake_network.h"

#include <algorithm>

namespace fake {

void Endpoint::send(const net::Bytes& message, net::Delivery how) {
    if (closed_) return;
    sent.push_back(message);
    network_->post(side_, net::LinkEvent{net::LinkEvent::Kind::Received, message}, how == net::Delivery::Reliable);
}

bool Endpoint::poll(net::LinkEvent& event) {
    if (inbox_.empty()) return false;
    event = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
}

// The last word is not delivered: the other end gets only a Closed event, queued behind earlier
// reliable messages. Events already in this end's inbox can still be polled.
void Endpoint::close(const net::Bytes&) {
    if (closed_) return;
    closed_ = true;
    network_->post(side_, net::LinkEvent{net::LinkEvent::Kind::Closed, {}}, true);
}

void Endpoint::inject(const net::Bytes& bytes) {
    network_->ends_[1 - side_].inbox_.push_back(net::LinkEvent{net::LinkEvent::Kind::Received, bytes});
}

Network::Network(const Conditions& aToB, const Conditions& bToA, std::uint32_t seed)
    : conditions_{aToB, bToA}, random_(seed) {
    for (int i = 0; i < 2; ++i) {
        ends_[i].network_ = this;
        ends_[i].side_ = i;
    }
}

std::int64_t Network::delay(int from) {
    const Conditions& c = conditions_[from];
    return std::uniform_int_distribution<std::int64_t>(c.minDelayUs, c.maxDelayUs)(random_);
}

void Network::cut(bool on) {
    cut_ = on;
    if (on) return;
    // cut_ is already false here, so post() schedules these instead of holding them again, with
    // delays counted from the end of the cut.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [from, event] : held) post(from, std::move(event), true);
}

void Network::post(int from, net::LinkEvent event, bool reliable) {
    if (cut_) {
        if (reliable) held_.emplace_back(from, std::move(event));
        return;
    }
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    if (reliable) {
        // In order, after everything reliable sent before it.
        const Conditions& c = conditions_[from];
        // With a count of 1, 500 late and a delay of 10, a message sent at 0 arrives at 510; one
        // sent at 100 would be due at 110 but waits until 510.
        const std::int64_t late = reliableSent_[from]++ < c.reliableLateCount ? c.reliableLateUs : 0;
        const std::int64_t at = std::max({now_ + delay(from) + late, lastReliable_[from], connectedAt_[1 - from]});
        lastReliable_[from] = at;
        flying_.push_back(InFlight{at, 1 - from, std::move(event)});
        return;
    }
    if (chance(random_) < conditions_[from].loss) return;
    // As in ENet, nothing arrives before the connection it comes on.
    const auto at = [&] { return std::max(now_ + delay(from), connectedAt_[1 - from]); };
    // Each copy draws its own delay, so either may arrive first.
    if (chance(random_) < conditions_[from].duplicate) flying_.push_back(InFlight{at(), 1 - from, event});
    flying_.push_back(InFlight{at(), 1 - from, std::move(event)});
}

void Network::connect() {
    for (int from = 0; from < 2; ++from) {
        connectedAt_[1 - from] = now_ + delay(from);
        flying_.push_back(InFlight{connectedAt_[1 - from], 1 - from, net::LinkEvent{net::LinkEvent::Kind::Connected, {}}});
    }
}

void Network::advance(std::int64_t nowUs) {
    now_ = nowUs;
    // Stable: what is due at the same moment arrives in the order it was sent.
    std::stable_sort(flying_.begin(), flying_.end(), [](const InFlight& x, const InFlight& y) { return x.atUs < y.atUs; });
    std::size_t n = 0;
    while (n < flying_.size() && flying_[n].atUs <= nowUs) {
        Endpoint& to = ends_[flying_[n].to];
        // Reopening must come before the check below, or a closed end would discard its own
        // Connected event.
        if (flying_[n].event.kind == net::LinkEvent::Kind::Connected) to.closed_ = false;
        if (!to.closed_) to.inbox_.push_back(std::move(flying_[n].event));
        ++n;
    }
    flying_.erase(flying_.begin(), flying_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace fake
