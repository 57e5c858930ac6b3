#include "world/world.h"

#include <cassert>

#include "physics/contact.h"
#include "world/all_pairs_walk.h"

World theWorld;

void World::addObject(CObject* object) { objects.push_back(ObjectRef(object)); }

ObjectRef World::lastObject() const {
    assert(!objects.empty() && "lastObject() on an empty world: call it right after addObject()");
    return objects.back();
}

void World::stepWorld() {
    updatePass();      // every object's update, in list order, new ones included
    contactPass();     // every pair that may touch, in list order, the later object first
    dependencyPass();  // drop objects whose links have died, until none is left
}

void World::stepWorldAllPairs() {
    updatePass();
    contactPassAllPairs();
    dependencyPass();
}

void World::updatePass() {
    for (std::size_t i = 0; i < objects.size();) {
        ObjectRef object = objects[i];  // kept alive while update() may append
        if (object->update()) {
            object.reset();
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void World::contactPass() { broadPhase_.walk(objects, resolveContact); }

void World::contactPassAllPairs() { walkAllPairs(objects, resolveContact); }

bool World::takesContacts(const CObject& object) {
    return object.kind == KIND_SHIP || object.kind == KIND_ROCK;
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
    while (object.x < 0) object.x += width;
    while (object.y < 0) object.y += height;
    while (object.x >= width) object.x -= width;
    while (object.y >= height) object.y -= height;
}
