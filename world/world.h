#pragma once
// The world: the playing area and the ordered list of every live object, stepped once
// per frame in three passes.

#include <memory>
#include <vector>

#include "world/broad_phase.h"
#include "world/object.h"

class World {
public:
    static constexpr int width = 640;   ///< world units; never changes
    static constexpr int height = 480;  ///< world units; never changes

    /// Live objects in order of creation; the only long-lived owner. Index walks look
    /// up the size afresh, so appends during a pass are reached by that pass.
    std::vector<ObjectRef> objects;

    /// Takes ownership of a freshly built object and appends it at the end.
    void addObject(CObject* object);
    /// The last object of the list, which must not be empty.
    ObjectRef lastObject() const;

    /// One frame: update pass, contact pass, dependency pass.
    void stepWorld();
    /// The same frame with the contact pass walking every pair, as the reference that
    /// the grid is measured and checked against; every frame comes out the same.
    void stepWorldAllPairs();

    /// True for the kinds that may take contacts at all, ships and rocks; every other
    /// kind answers 0 to every object.
    static bool takesContacts(const CObject& object);

    /// True when any of the object's links is empty or expired.
    static bool linksLost(const CObject& object);
    /// Brings the object's position into [0, width) x [0, height).
    static void wrapPosition(CObject& object);

private:
    void updatePass();
    void contactPass();
    void contactPassAllPairs();
    void dependencyPass();
    bool removeLostObjects();

    BroadPhase broadPhase_{takesContacts};
};

/// The game's one world.
extern World theWorld;
