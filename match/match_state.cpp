/*
 * Copies a match into a detached state, puts such a state back, and computes a checksum of either.
 * Pointers between objects would still lead into the old match, so each is kept as a place in the
 * object list, -1 for none, and resolved against the fresh copies on restore. Both matchChecksum()
 * overloads fill a MatchView for checksumOf(), so a live match and a saved one are hashed by the
 * same steps. A new field of a match has to be carried through saveMatch(), restoreMatch(),
 * MatchView and checksumOf().
 */
#include "match/match_state.h"

#include <cstring>

#include "world/field_visitor.h"

namespace {

/// The place of object in objects, or -1 when it is not there (or empty).
template <class List>
int placeOf(const List& objects, const CObject* object) {
    if (!object) return -1;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}

/// What the checksum reads, taken from a match or from a saved state.
struct MatchView {
    // Borrowed pointers, like links below: what they point to must outlive the view.
    std::vector<const CObject*> objects;
    const std::vector<LinkState>* links;
    GameRandState random;
    int nextControllerX;
    int ship1, ship2;
    CameraState camera;
    RoundState rounds;
    bool overlay, previousBackspace;
};

CameraState cameraOf(const Camera& camera, const std::vector<ObjectRef>& objects) {
    return CameraState{camera.cx,     camera.cy,
                       camera.viewW,  camera.viewH,
                       camera.outScale, placeOf(objects, camera.ship1.lock().get()),
                       placeOf(objects, camera.ship2.lock().get())};
}

// Gives one entry per link, in list order. In the opening, the controller at place 2 gives {2, 1}
// for the ship before it. An expired link is recorded with target -1 rather than left out, so the
// order of an object's links is kept.
std::vector<LinkState> linksOf(const std::vector<ObjectRef>& objects) {
    std::vector<LinkState> links;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (const ObjectWeak& link : objects[i]->links) {
            links.push_back(LinkState{static_cast<int>(i), placeOf(objects, link.lock().get())});
        }
    }
    return links;
}

/// FNV-1a over the bytes of every value it is given, in order.
class Checksum : public FieldVisitor {
public:
    // Takes the bytes as they lie in memory, so the result depends on the type's size and byte
    // order, and 0.0 and -0.0 differ. A struct with padding has to be added member by member, as
    // its padding bytes have no defined value.
    template <class T>
    void add(const T& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ULL;
    }
    void field(const char*, int& value) override { add(value); }
    void field(const char*, double& value) override { add(value); }
    void field(const char*, bool& value) override { add(static_cast<unsigned char>(value)); }
    // Hidden fields count as well: star depths and key bindings decide how later frames run.
    void hidden(const char*, std::int32_t& value) override { add(value); }
    void hidden(const char*, GameKey& value) override { add(value); }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The hash depends on the order of the values, so machines that compare checksums must add them in
// the same one.
std::uint64_t checksumOf(const MatchView& view, bool includeView) {
    Checksum sum;
    sum.add(view.objects.size());
    for (const CObject* object : view.objects) {
        // The visitor only reads.
        const_cast<CObject*>(object)->visitFields(sum);
    }
    sum.add(view.links->size());
    for (const LinkState& link : *view.links) {
        sum.add(link.object);
        sum.add(link.target);
    }
    sum.add(view.random.state);
    sum.add(view.random.draws);
    sum.add(view.nextControllerX);
    sum.add(view.ship1);
    sum.add(view.ship2);
    const CameraState& c = view.camera;
    for (double v : {c.cx, c.cy, c.viewW, c.viewH, c.outScale}) sum.add(v);
    sum.add(c.ship1);
    sum.add(c.ship2);
    const RoundState& r = view.rounds;
    for (int v : {r.round, r.score[0], r.score[1], r.pauseLeft, static_cast<int>(r.phase), r.lastWinner}) sum.add(v);
    // includeView covers just these two; the camera is summed either way. Without them, matches
    // that differ only in the overlay still agree.
    if (includeView) {
        sum.add(static_cast<unsigned char>(view.overlay));
        sum.add(static_cast<unsigned char>(view.previousBackspace));
    }
    return sum.value();
}

}  // namespace

MatchState saveMatch(const Match& match) {
    const std::vector<ObjectRef>& objects = match.world.objects;
    MatchState state;
    state.objects.reserve(objects.size());
    for (const ObjectRef& object : objects) {
        ObjectRef copy = object->clone();
        copy->links.clear();  // kept as places instead, so the copy holds nothing alive
        state.objects.push_back(std::move(copy));
    }
    // Read from the live objects, because the copies have just lost their links.
    state.links = linksOf(objects);
    state.random = match.world.random.save();
    state.nextControllerX = match.world.nextControllerX;
    state.ship1 = placeOf(objects, match.ship1.lock().get());
    state.ship2 = placeOf(objects, match.ship2.lock().get());
    state.camera = cameraOf(match.camera, objects);
    state.rounds = match.rounds;
    state.overlay = match.debugOverlay;
    state.previousBackspace = match.previousBackspace;
    return state;
}

void restoreMatch(Match& match, const MatchState& state) {
    std::vector<ObjectRef> objects;
    objects.reserve(state.objects.size());
    // Cloned again rather than handed over, so one state can be restored many times. All clones
    // exist before the first link is added, because a link may point to an object later in the
    // list.
    for (const auto& saved : state.objects) objects.push_back(saved->clone());
    auto at = [&objects](int place) { return place >= 0 ? objects[static_cast<std::size_t>(place)] : ObjectRef(); };
    for (const LinkState& link : state.links) objects[static_cast<std::size_t>(link.object)]->addLink(at(link.target));

    match.world.random.restore(state.random);
    match.world.nextControllerX = state.nextControllerX;
    match.debugOverlay = state.overlay;
    match.previousBackspace = state.previousBackspace;
    match.rounds = state.rounds;
    // Place -1 gives an empty handle, which is how a dead ship comes back.
    match.ship1 = std::dynamic_pointer_cast<Ship>(at(state.ship1));
    match.ship2 = std::dynamic_pointer_cast<Ship>(at(state.ship2));
    Camera& camera = match.camera;
    camera.cx = state.camera.cx;
    camera.cy = state.camera.cy;
    camera.viewW = state.camera.viewW;
    camera.viewH = state.camera.viewH;
    camera.outScale = state.camera.outScale;
    camera.ship1 = at(state.camera.ship1);
    camera.ship2 = at(state.camera.ship2);
    // The objects replaced go last, once nothing of the match points at them.
    match.world.objects = std::move(objects);
}

std::uint64_t matchChecksum(const Match& match, bool includeView) {
    const std::vector<ObjectRef>& objects = match.world.objects;
    // The view only points to this local list, so the checksum has to be finished before
    // returning.
    const std::vector<LinkState> links = linksOf(objects);
    MatchView view{{},
                   &links,
                   match.world.random.save(),
                   match.world.nextControllerX,
                   placeOf(objects, match.ship1.lock().get()),
                   placeOf(objects, match.ship2.lock().get()),
                   cameraOf(match.camera, objects),
                   match.rounds,
                   match.debugOverlay,
                   match.previousBackspace};
    view.objects.reserve(objects.size());
    for (const ObjectRef& object : objects) view.objects.push_back(object.get());
    return checksumOf(view, includeView);
}

std::uint64_t matchChecksum(const MatchState& state, bool includeView) {
    MatchView view{{}, &state.links, state.random, state.nextControllerX, state.ship1, state.ship2,
                   state.camera, state.rounds, state.overlay, state.previousBackspace};
    view.objects.reserve(state.objects.size());
    for (const auto& object : state.objects) view.objects.push_back(object.get());
    return checksumOf(view, includeView);
}
