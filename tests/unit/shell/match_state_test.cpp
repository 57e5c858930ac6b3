/*
 * Plays one scripted battle through the headless game and tests two promises about a match: a
 * saved state can be restored and replayed exactly, and the checksum notices a change in any
 * single part. The first test records a trace line and a checksum for each frame, saves at frame
 * 150, then restores twice and compares the replay with the recording. The second stops at frame
 * 150, changes one value at a time, compares both forms of the checksum and puts the value back
 * before the next change. Both lean on the same key script, so changing it changes what is alive
 * at the save.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "headless_game.h"
#include "match/match_state.h"
#include "tools/replay/trace_writer.h"
#include "world/field_visitor.h"
#include "world/random.h"

#include "test_support.h"

namespace {

// The busy battle of the benchmark: an idle opening, then both players thrusting and
// firing all the time, turning now one way, now the other. Backspace is held in frames
// 149 and 150, so a state saved after frame 150 holds it down and the overlay flips in
// the first frame played after a restore.
FrameInput battleKeys(int frame) {
    FrameInput keys;
    if (frame > 60) {
        // The pattern repeats after 140 frames: thrust in phases 0 to 39 and 70 to 109, left turns
        // in 40 to 69, right turns in 110 to 139. Frame 150 has phase 89, so the save falls in a
        // thrust.
        const int phase = (frame - 61) % 140;
        keys = held({GameKey::H, GameKey::SPACE});
        if (phase < 40 || (phase >= 70 && phase < 110)) {
            keys.set(GameKey::W, true);
            keys.set(GameKey::UP, true);
        } else if (phase < 70) {
            keys.set(GameKey::A, true);
            keys.set(GameKey::LEFT, true);
        } else {
            keys.set(GameKey::D, true);
            keys.set(GameKey::RIGHT, true);
        }
    }
    // Must come after the block above, which assigns keys as a whole and would wipe an earlier
    // Backspace.
    if (frame == 149 || frame == 150) keys.set(GameKey::BACKSPACE, true);
    return keys;
}

constexpr int SAVED_AT = 150;
// Frames 151 to 300 run through phases 90 to 139 and then 0 to 99, so the replay after a restore
// has both turns as well as thrust.
constexpr int LAST = 300;

class MatchStateTest : public HeadlessGame {
protected:
    // Call it after frame(f): the line is built from the match together with the sprite and sound
    // records, not from the match alone.
    std::string traceLine(int f) {
        std::string line;
        appendTraceLine(line, f, match(), sprites, sound);
        return line;
    }
    // The full checksum, which also covers the overlay and the Backspace sample. Passing false as
    // second argument leaves those two out.
    std::uint64_t sum() { return matchChecksum(match()); }
};

TEST_F(MatchStateTest, ARestoredMatchPlaysTheSameFramesAgainAsOftenAsItIsRestored) {
    // One slot more than there are frames, so that a frame number is its own index; slot 0 stays
    // unused.
    std::vector<std::string> lines(LAST + 1);
    std::vector<std::uint64_t> sums(LAST + 1);
    MatchState saved;
    for (int f = 1; f <= LAST; ++f) {
        frame(battleKeys(f));
        lines[f] = traceLine(f);
        sums[f] = sum();
        if (f == SAVED_AT) saved = saveMatch(match());
    }
    ASSERT_GT(saved.objects.size(), 40u) << "a busy fight";
    EXPECT_TRUE(saved.previousBackspace);
    EXPECT_EQ(matchChecksum(saved), sums[SAVED_AT]) << "the state's checksum is the match's";
    // Guards against a checksum that stands still, which would let the sum comparisons below pass
    // for nothing.
    EXPECT_NE(sums[LAST], sums[SAVED_AT]);

    // The second pass shows that playing on from a restored match leaves the saved state
    // untouched. Had the match shared objects with it, 150 frames would have altered them and this
    // pass would start wrong.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "restore " << pass);
        restoreMatch(match(), saved);
        EXPECT_EQ(sum(), sums[SAVED_AT]);
        // The handles and links lead to the restored objects, not to copies or old ones.
        const std::vector<ObjectRef>& objects = world().objects;
        ASSERT_EQ(objects.size(), saved.objects.size());
        // These compare identity, not content: an equal copy of the ship would fail. In the list,
        // objects[1] is ship 1 and objects[2] is a controller whose first link leads to it.
        EXPECT_EQ(match().ship1.lock(), objects[1]);
        EXPECT_EQ(match().camera.ship1.lock(), objects[1]);
        EXPECT_EQ(objects[2]->links.at(0).lock(), objects[1]);
        for (int f = SAVED_AT + 1; f <= LAST; ++f) {
            frame(battleKeys(f));
            // Stops at the first frame that differs, since the frames after it would differ as a
            // consequence.
            ASSERT_EQ(traceLine(f), lines[f]) << "frame " << f;
            ASSERT_EQ(sum(), sums[f]) << "frame " << f;
        }
    }
}

// Changes the n-th field it is shown, in the last bit, and counts the fields it sees.
class FlipOne : public FieldVisitor {
public:
    // Counts from 0. Flipping is its own inverse, so a second visitor with the same n, run over
    // the same object, restores the value.
    explicit FlipOne(int n) : n_(n) {}
    void field(const char* name, int& v) override { flip(name, v); }
    void field(const char* name, double& v) override { flip(name, v); }
    void field(const char* name, bool& v) override {
        if (mine(name)) v = !v;
    }
    void hidden(const char* name, std::int32_t& v) override { flip(name, v); }
    void hidden(const char* name, GameKey& v) override {
        // The result need not be a named key; it only has to differ until it is flipped back.
        if (mine(name)) v = static_cast<GameKey>(static_cast<int>(v) ^ 1);
    }
    // False until mine() has matched. The loop over n uses this to see that n has passed the
    // object's last field.
    bool flipped() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    bool mine(const char* name) {
        // Each visitor call must reach this exactly once, whatever the type, or the numbering
        // would shift between fields.
        if (seen_++ != n_) return false;
        name_ = name;
        return true;
    }
    void flip(const char* name, int& v) {
        if (mine(name)) v ^= 1;
    }
    void flip(const char* name, double& v) {
        if (!mine(name)) return;
        // A double has no XOR, so its bits go through an integer; memcpy does this without
        // breaking the aliasing rules. The change is the smallest there is: 1.0 becomes
        // 1.0000000000000002, which a checksum of rounded numbers would miss.
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bits ^= 1;
        std::memcpy(&v, &bits, sizeof bits);
    }
    int n_;
    int seen_ = 0;
    std::string name_;
};

void flipLastBit(double& v) {
    FlipOne flip(0);
    flip.field("", v);
}

TEST_F(MatchStateTest, EverySingleFieldOfTheMatchChangesTheChecksum) {
    for (int f = 1; f <= SAVED_AT; ++f) frame(battleKeys(f));
    const std::uint64_t before = sum();
    const std::uint64_t beforeWithoutView = matchChecksum(match(), false);
    std::vector<ObjectRef>& objects = world().objects;

    // Every field of every object, one at a time, and back.
    int fields = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (int n = 0;; ++n) {
            FlipOne flip(n);
            objects[i]->visitFields(flip);
            if (!flip.flipped()) break;
            ++fields;
            EXPECT_NE(sum(), before) << "object " << i << " (kind " << objects[i]->kind << "), " << flip.name();
            // Object fields must count in the checksum without the view too.
            EXPECT_NE(matchChecksum(match(), false), beforeWithoutView) << "object " << i << ", " << flip.name();
            FlipOne back(n);
            objects[i]->visitFields(back);
            // Stops the test if undoing failed, because each later comparison relies on starting
            // from the same sum.
            ASSERT_EQ(sum(), before);
        }
    }
    // 14 base fields an object, and the 128 stars' five numbers each, at the least.
    EXPECT_GE(fields, static_cast<int>(14 * objects.size() + 5 * 128));

    // Each part of the match beside the objects, one at a time, and back.
    auto changes = [&](const char* what, auto&& change, auto&& undo, bool view = false) {
        change();
        EXPECT_NE(sum(), before) << what;
        // A view part must move the full checksum and leave the other alone; the rest must move
        // both.
        if (view) {
            EXPECT_EQ(matchChecksum(match(), false), beforeWithoutView) << what << " is the machine's own";
        } else {
            EXPECT_NE(matchChecksum(match(), false), beforeWithoutView) << what;
        }
        undo();
        ASSERT_EQ(sum(), before) << what;
    };
    const GameRandState random = world().random.save();
    changes("the generator's state", [&] { world().random.restore({random.state ^ 1, random.draws}); },
            [&] { world().random.restore(random); });
    changes("the draw count", [&] { world().random.restore({random.state, random.draws + 1}); },
            [&] { world().random.restore(random); });
    changes("the controllers' row", [&] { world().nextControllerX += 1; }, [&] { world().nextControllerX -= 1; });
    changes("the overlay", [&] { match().debugOverlay = !match().debugOverlay; },
            [&] { match().debugOverlay = !match().debugOverlay; }, true);
    changes("the Backspace sample", [&] { match().previousBackspace = !match().previousBackspace; },
            [&] { match().previousBackspace = !match().previousBackspace; }, true);

    // From here on the name match means this reference and hides the fixture's match(). The lambda
    // above was written before it and still calls the function.
    Match& match = shown->match;
    for (double* v : {&match.camera.cx, &match.camera.cy, &match.camera.viewW, &match.camera.viewH,
                      &match.camera.outScale}) {
        changes("a number of the camera", [&] { flipLastBit(*v); }, [&] { flipLastBit(*v); });
    }
    const std::weak_ptr<Ship> ship1 = match.ship1, ship2 = match.ship2;
    // Points the link at another living object, while the next line empties one, so both kinds of
    // change are tried.
    changes("the match's ship 1", [&] { match.ship1 = ship2; }, [&] { match.ship1 = ship1; });
    changes("the match's ship 2", [&] { match.ship2.reset(); }, [&] { match.ship2 = ship2; });
    changes("the camera's ship 1", [&] { match.camera.ship1 = ship2; }, [&] { match.camera.ship1 = ship1; });
    changes("the camera's ship 2", [&] { match.camera.ship2.reset(); }, [&] { match.camera.ship2 = ship2; });

    CObject& controller = *objects[2];
    const ObjectWeak flown = controller.links.at(0);
    changes("a controller's link", [&] { controller.links[0] = objects[0]; }, [&] { controller.links[0] = flown; });
    changes("a link that has died", [&] { controller.links[0].reset(); }, [&] { controller.links[0] = flown; });
    // The same objects stay in the list, so only a checksum that depends on their positions can
    // notice.
    changes("the order of the list", [&] { std::swap(objects[4], objects[5]); }, [&] { std::swap(objects[4], objects[5]); });
}

}  // namespace
