#pragma once
// The world: the playing area and the ordered list of every live object, stepped once
// per frame in three passes with the keys of that frame.

#include <memory>
#include <vector>

#include "world/broad_phase.h"
#include "world/creation_state.h"
#include "world/frame_input.h"
#include "world/object.h"
#include "world/world_size.h"
#include "world/wrap_coordinate.h"

/// The world holds its objects' creation state: objects are built with it, drawing
/// from its generator.
class World : public CreationState {
public:
    static constexpr int width = WORLD_WIDTH;    ///< world units; never changes
    static constexpr int height = WORLD_HEIGHT;  ///< world units; never changes

    /// Live objects in order of creation; the only long-lived owner. Index walks look
    /// up the size afresh, so appends during a pass are reached by that pass.
    std::vector<ObjectRef> objects;

    /// Takes ownership of a freshly built object and appends it at the end.
    void addObject(CObject* object);
    /// The last object of the list; an empty handle when the list is empty.
    ObjectRef lastObject() const;

    /// One frame with the keys input holds: update pass, contact pass, dependency pass.
    void stepWorld(const FrameInput& input);
    /// The same frame with the contact pass walking every pair, as the reference that
    /// the broad phase is measured and checked against; every frame comes out the same.
    void stepWorldAllPairs(const FrameInput& input);
    /// The keys of the frame being stepped (after it, of the last one stepped); what the
    /// controllers fly by.
    const FrameInput& input() const { return input_; }
    /// Sets the keys the controllers read, for a caller that updates objects one by one.
    void setInput(const FrameInput& input) { input_ = input; }

    /// True for the kinds that may take contacts at all, ships and rocks. Ships and rocks
    /// take them with exactly these kinds (their collisionFlags ask this), and every other
    /// kind answers 0 to every object; the contact pass leaves the others out on that.
    static bool takesContacts(const CObject& object) { return object.kind == KIND_SHIP || object.kind == KIND_ROCK; }

    /// True when any of the object's links is empty or expired.
    static bool linksLost(const CObject& object);
    /// Brings the object's position into [0, width) x [0, height), each coordinate by
    /// wrapCoordinate().
    static void wrapPosition(CObject& object);

private:
    void updatePass();
    void contactPass();
    void contactPassAllPairs();
    void dependencyPass();
    bool removeLostObjects();

    FrameInput input_;
    BroadPhase broadPhase_;
};
