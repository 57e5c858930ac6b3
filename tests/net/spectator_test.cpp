// The host's feed of its spectators and a spectator's session, over ports and links in
// memory: what a spectator is sent, when it is dropped, and what it refuses.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "match_harness.h"
#include "net/spectator_sender.h"
#include "net/spectator_session.h"

namespace {

// Times in these tests are in microseconds, so 14 * MS is 14000.
constexpr std::int64_t MS = 1000;
constexpr std::int64_t S = 1000000;

// Spectators that take what they are sent; until one acknowledges, its messages stay in flight.
struct FakePort : net::SpectatorLinks {
    struct Watcher {
        std::vector<net::Bytes> got;
        // Goes up by one for each message sent while acks is false and never comes down, so a
        // watcher that acknowledges keeps a backlog of 0.
        std::size_t inFlight = 0;
        bool acks = true;
        bool connected = true;
    };
    std::map<std::uintptr_t, Watcher> watchers;
    std::deque<std::uintptr_t> fresh;

    // Creates the watcher and queues its id. The sender learns of it only when it next asks
    // newSpectator(), which hands ids out in the order they connected.
    void connect(std::uintptr_t id, bool acks = true) {
        watchers[id].acks = acks;
        fresh.push_back(id);
    }
    bool newSpectator(std::uintptr_t& id) override {
        if (fresh.empty()) return false;
        id = fresh.front();
        fresh.pop_front();
        return true;
    }
    // False for an id that never connected as well as for one that was dropped.
    bool hasSpectator(std::uintptr_t id) const override {
        const auto it = watchers.find(id);
        return it != watchers.end() && it->second.connected;
    }
    void sendToSpectator(std::uintptr_t id, const net::Bytes& message) override {
        Watcher& w = watchers[id];
        w.got.push_back(message);
        if (!w.acks) ++w.inFlight;
    }
    // Throws std::out_of_range for an id that never connected, where operator[] would have to add
    // an entry.
    std::size_t spectatorBacklog(std::uintptr_t id) const override { return watchers.at(id).inFlight; }
    // Only marks the watcher as gone. The entry stays in the map, so a test can still read what
    // was sent before the drop.
    void dropSpectator(std::uintptr_t id) override { watchers[id].connected = false; }
};

// What a spectator was sent, read back: the frames' inputs in order, and whether the end came after them.
struct Seen {
    bool hello = false;
    std::vector<std::uint16_t> frames;
    bool byeAfterFrames = false;
};
// Goes through the messages in the order they were sent, so each check sees just the frames that
// came before it.
Seen read(const std::vector<net::Bytes>& got) {
    Seen seen;
    for (const auto& b : got) {
        net::Message m;
        EXPECT_TRUE(net::decode(b, m));
        // True only while no frames have been read: a Hello that comes after frames sets it back
        // to false.
        if (std::holds_alternative<net::Hello>(m)) seen.hello = seen.frames.empty();
        if (const auto* s = std::get_if<net::Settled>(&m)) {
            // Frames are numbered from 1, so after three of them the next batch has to start at 4.
            // A gap or a repeat fails here.
            EXPECT_EQ(s->first, seen.frames.size() + 1);
            seen.frames.insert(seen.frames.end(), s->held.begin(), s->held.end());
        }
        // With numbering from 1, the count of frames read is also the last frame's number, so a
        // Bye that overtakes frames, or names another last frame, leaves this false.
        if (const auto* bye = std::get_if<net::Bye>(&m)) seen.byeAfterFrames = bye->frame == seen.frames.size();
    }
    return seen;
}

TEST(SpectatorSender, EverySpectatorGetsEveryFrameFromTheFirstHoweverLateItCame) {
    FakePort port;
    net::SpectatorSender feed(net::helloOf(harness::terms(1)));
    std::vector<std::uint16_t> settled;
    port.connect(1);
    for (int f = 1; f <= 1000; ++f) {
        // Keys within ten bits, 0 to 1023: frame 1 gives 37, frame 28 gives 1036 % 1024 = 12. As
        // 37 is odd, the values repeat only after 1024 frames, so all 1000 differ and a lost or
        // swapped frame shows in the comparison.
        settled.push_back(static_cast<std::uint16_t>(f * 37 % 0x400));
        feed.settled(settled.back());
        if (f == 700) port.connect(2);  // 700 frames to catch up on
        feed.serve(port, f * 14 * MS, f);
    }
    feed.ended(net::Bye{net::ByeReason::Quit, 1000});
    // The clock moves on from the last frame's 14 s to 15 s, and this one call has to bring the
    // Bye to both watchers.
    feed.serve(port, 15 * S, 1000, true);
    for (std::uintptr_t id : {1u, 2u}) {
        const Seen seen = read(port.watchers[id].got);
        EXPECT_TRUE(seen.hello);
        EXPECT_EQ(seen.frames, settled);
        EXPECT_TRUE(seen.byeAfterFrames);
    }
}

// One that stops acknowledging is sent nothing more and, after five seconds of it,
// dropped; the one beside it gets everything all along.
TEST(SpectatorSender, ASpectatorThatStopsAcknowledgingIsDroppedNeverWaitedFor) {
    FakePort port;
    net::SpectatorSender feed(net::helloOf(harness::terms(1)));
    port.connect(1);
    port.connect(2, false);
    std::int64_t droppedAt = -1;
    for (int f = 1; f <= 700; ++f) {
        feed.settled(0);
        // A seventieth of a second per frame, so the 700 frames cover just under 10 s, well past
        // the five-second limit.
        const std::int64_t t = f * 14285;
        feed.serve(port, t, f);
        // Keeps the first time the drop is seen; later passes find droppedAt set and leave it
        // alone.
        if (droppedAt < 0 && !port.hasSpectator(2)) droppedAt = t;
    }
    EXPECT_EQ(read(port.watchers[1].got).frames.size(), 700u);
    // Nothing sent to watcher 2 is acknowledged, so the number of messages it got is also its
    // backlog, and the limit on messages in flight bounds both.
    EXPECT_LE(port.watchers[2].got.size(), net::SPECTATOR_IN_FLIGHT);
    EXPECT_GE(droppedAt, net::LOST_AFTER_US);
    // 100 ms is seven frames at this pace, which leaves room for the first sends that fill the
    // backlog.
    EXPECT_LE(droppedAt, net::LOST_AFTER_US + 100 * MS);
    EXPECT_EQ(feed.watching(), 1u);
}

// The host's side of a spectator's link: what the test puts in, as it comes.
struct Inbox : net::PeerLink {
    std::deque<net::LinkEvent> events;
    // Encodes the message as a real link would carry it, so the session under test has to decode
    // it too.
    void say(const net::Message& m) { events.push_back(net::LinkEvent{net::LinkEvent::Kind::Received, net::encode(m)}); }
    void send(const net::Bytes&, net::Delivery) override {}
    void flush() override {}
    bool poll(net::LinkEvent& e) override {
        if (events.empty()) return false;
        e = std::move(events.front());
        events.pop_front();
        return true;
    }
    void wait(std::int64_t) override {}
    void close(const net::Bytes&) override {}
    void drop() override {}
};

struct Misfit {
    const char* name;
    std::function<void(Inbox&)> say;  // after the host's Hello and frames 1 to 3
    const char* message;
};

// Each case starts from a watch that has taken in the Hello and frames 1 to 3, so the next batch
// would have to start at frame 4. The second number of a Settled is its first frame: 2 repeats a
// frame, 5 leaves out frame 4. A Quit at frame 4 is one past what was sent, while Apart at frame
// 10 is reported with that frame although only three came.
TEST(SpectatorSession, WhatDoesNotFitEndsTheWatchSayingSo) {
    const Misfit cases[] = {
        {"frames again", [](Inbox& in) { in.say(net::Settled{5, 2, {0}}); }, "the host sent frames out of order"},
        {"frames after a gap", [](Inbox& in) { in.say(net::Settled{9, 5, {0}}); }, "the host sent frames out of order"},
        {"an end at a frame not sent", [](Inbox& in) { in.say(net::Bye{net::ByeReason::Quit, 4}); },
         "the host ended the match at a frame it did not send"},
        {"a second greeting", [](Inbox& in) { in.say(net::helloOf(harness::terms(1))); }, "the host greeted twice"},
        {"keys as a player sends them", [](Inbox& in) { in.say(net::InputMessage{0, 3, 0, 1, {1}}); },
         "the host sent what a spectator does not take"},
        {"the players apart", [](Inbox& in) { in.say(net::Bye{net::ByeReason::Apart, 10}); },
         "the two players' games went apart at frame 10"},
        {"silence", [](Inbox&) {}, "lost the host: nothing heard from it for 5 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Inbox in;
        net::SpectatorSession watch(in, harness::terms(2), "h:1");
        in.events.push_back(net::LinkEvent{net::LinkEvent::Kind::Connected, {}});
        in.say(net::helloOf(harness::terms(1)));
        in.say(net::Settled{3, 1, {1, 2, 3}});
        // Takes in all three queued events at time 0, which is also the last time anything is
        // heard in the silence case.
        watch.update(0);
        ASSERT_EQ(watch.phase(), net::SpectatorSession::Phase::Watching);
        c.say(in);
        watch.update(1 * MS);
        // Ends the silent case, 5.001 s after the last message. In the others the message expected
        // must still stand after this later update. Nothing here calls next(), so frames 1 to 3
        // are still untaken when the watch ends.
        watch.update(5 * S + 1 * MS);
        EXPECT_EQ(watch.phase(), net::SpectatorSession::Phase::Ended);
        EXPECT_EQ(watch.end().status, 1);
        EXPECT_EQ(watch.end().message, c.message);
    }
}

TEST(SpectatorSession, AHostOfAnotherGameIsRefusedNamingTheDifference) {
    Inbox in;
    net::SpectatorSession watch(in, harness::terms(2), "h:1");
    net::MatchTerms other = harness::terms(1);
    other.dataHash = 99;
    in.say(net::helloOf(other));
    watch.update(0);
    EXPECT_EQ(watch.end().status, 1);
    EXPECT_EQ(watch.end().message, "the two data files differ");
}

TEST(SpectatorSession, TheWatchEndsWithStatus0AfterTheLastFrameIsTaken) {
    Inbox in;
    net::SpectatorSession watch(in, harness::terms(2), "h:1");
    in.say(net::helloOf(harness::terms(1)));
    in.say(net::Settled{2, 1, {7, 8}});
    // The Bye is queued with the frames and read in the same update, yet the watch may end only
    // once frame 2 has been taken.
    in.say(net::Bye{net::ByeReason::Quit, 2});
    watch.update(0);
    std::int64_t frame = 0;
    FrameInput input;
    ASSERT_TRUE(watch.next(frame, input));
    // One frame is still to be taken, so the Bye already received must not end the watch yet.
    EXPECT_EQ(watch.phase(), net::SpectatorSession::Phase::Watching);
    ASSERT_TRUE(watch.next(frame, input));
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(input.held, 8);
    EXPECT_EQ(watch.phase(), net::SpectatorSession::Phase::Ended);
    EXPECT_EQ(watch.end().status, 0);
    EXPECT_FALSE(watch.next(frame, input));
}

}  // namespace
