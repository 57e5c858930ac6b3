/*
 * Feeds the match to each watcher from one shared history of inputs, which is never trimmed, with
 * a cursor per watcher for the next frame it lacks. serve() takes in new connections, moves the
 * cursors on as far as the backlog allows, adds the goodbye or a sign of life, and last forgets
 * watchers whose link is gone.
 */
#include "net/spectator_sender.h"

#include <algorithm>

#include "net/net_limits.h"

namespace net {

void SpectatorSender::serve(SpectatorLinks& links, std::int64_t nowUs, std::int64_t playing, bool all) {
    for (std::uintptr_t id; links.newSpectator(id);) {
        links.sendToSpectator(id, hello_);
        watchers_.push_back(Watcher{id, 1, -1, nowUs, false});
    }
    const std::int64_t latest = static_cast<std::int64_t>(held_.size());
    const auto ahead = static_cast<std::uint32_t>(std::max(latest, playing));
    for (Watcher& w : watchers_) {
        if (!links.hasSpectator(w.id)) continue;
        const bool full = links.spectatorBacklog(w.id) >= SPECTATOR_IN_FLIGHT;
        if (full && !all) {
            if (w.heldBackSinceUs < 0) w.heldBackSinceUs = nowUs;
            if (nowUs - w.heldBackSinceUs >= LOST_AFTER_US) links.dropSpectator(w.id);
            continue;
        }
        // Any call that finds room restarts the clock, so only an unbroken run of full backlogs
        // leads to a drop.
        w.heldBackSinceUs = -1;
        bool sent = false;
        while (w.next <= latest && (all || links.spectatorBacklog(w.id) < SPECTATOR_IN_FLIGHT)) {
            Settled m;
            m.latest = ahead;
            m.first = static_cast<std::uint32_t>(w.next);
            // With next 5, latest 7 and a cap of at least 3, to is 7 and indexes 4 to 6 are
            // copied: frames 5 to 7.
            const std::int64_t to = std::min(latest, w.next + MAX_SETTLED_PER_MESSAGE - 1);
            m.held.assign(held_.begin() + (w.next - 1), held_.begin() + to);
            links.sendToSpectator(w.id, encode(m));
            w.next = to + 1;
            sent = true;
        }
        if (w.next > latest && end_ && !w.saidBye) {
            links.sendToSpectator(w.id, encode(*end_));
            w.saidBye = true;
            sent = true;
        }
        // An empty message must still carry the right next frame, and none may follow the goodbye:
        // the receiving session refuses both.
        if (!sent && nowUs - w.lastSentUs >= PING_INTERVAL_US && !w.saidBye) {
            // Nothing new (the players wait): the spectator hears the host is there.
            links.sendToSpectator(w.id, encode(Settled{ahead,
                                                      static_cast<std::uint32_t>(w.next), {}}));
            sent = true;
        }
        if (sent) w.lastSentUs = nowUs;
    }
    watchers_.erase(std::remove_if(watchers_.begin(), watchers_.end(),
                                   [&](const Watcher& w) { return !links.hasSpectator(w.id); }),
                    watchers_.end());
}

}  // namespace net
