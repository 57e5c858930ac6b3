#include "world/world.h"

#include <algorithm>

#include "physics/contact.h"
#include "world/all_pairs_walk.h"
#include "world/contact_rules.h"

namespace {
// How many objects ahead the update pass asks for.
constexpr std::size_t UPDATE_AHEAD = 3;

/// Asks for the first two lines of an object: its body and the fields after it.
void prefetchObject(const CObject& object) {
    const char* p = reinterpret_cast<const char*>(&object);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
}
}  // namespace

void World::addObject(CObject* object) { objects.push_back(ObjectRef(object)); }

ObjectRef World::lastObject() const { return objects.empty() ? ObjectRef() : objects.back(); }

void World::stepWorld(const FrameInput& input) {
    input_ = input;
    // The contact pass's memory is fetched while the objects update.
    broadPhase_.prefetch();
    updatePass();      // every object's update, in list order, new ones included
    contactPass();     // every pair that may touch, in list order, the later object first
    dependencyPass();  // drop objects whose links have died, until none is left
}

void World::stepWorldAllPairs(const FrameInput& input) {
    input_ = input;
    updatePass();
    contactPassAllPairs();
    dependencyPass();
}

void World::updatePass() {
    for (std::size_t i = 0; i < objects.size();) {
        // The objects lie wherever they were made: each is asked for a few ahead.
        // Near the end, the last one again: cheaper than a test the processor may guess wrong.
        prefetchObject(*objects[std::min(i + UPDATE_AHEAD, objects.size() - 1)]);
        // A plain reference is enough: nothing leaves the list during an update, and the
        // list's own handle keeps the object alive while update() appends to it.
        if (objects[i]->update(*this)) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void World::contactPass() {
    broadPhase_.walk(objects, [](const CObject& object) { return takesContacts(object); },
                     [this](CObject& later, CObject& earlier) { resolveContact(*this, later, earlier); });
}

void World::contactPassAllPairs() {
    walkAllPairs(objects, [this](CObject& later, CObject& earlier) { resolveContact(*this, later, earlier); });
}

void World::dependencyPass() {
    while (removeLostObjects()) {
    }
}

bool World::removeLostObjects() {
    bool removed = false;
    for (std::size_t i = 0; i < objects.size();) {
        if (linksLost(*objects[i])) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool World::linksLost(const CObject& object) {
    for (const ObjectWeak& link : object.links) {
        if (link.expired()) return true;
    }
    return false;
}

void World::wrapPosition(CObject& object) {
    object.x = wrapCoordinate(object.x, width);
    object.y = wrapCoordinate(object.y, height);
}
