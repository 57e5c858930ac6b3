#include "world/world.h"

#include "physics/contact.h"
#include "world/contact_rules.h"

World theWorld;

void World::addObject(CObject* object) { objects.push_back(ObjectRef(object)); }

ObjectRef World::lastObject() const { return objects.empty() ? ObjectRef() : objects.back(); }

void World::stepWorld(const FrameInput& input) {
    input_ = input;
    updatePass();      // every object's update, in list order, new ones included
    contactPass();     // every pair once, the later object first
    dependencyPass();  // drop objects whose links have died, until none is left
}

void World::updatePass() {
    for (std::size_t i = 0; i < objects.size();) {
        ObjectRef object = objects[i];  // kept alive while update() may append
        if (object->update(*this)) {
            object.reset();
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void World::contactPass() {
    for (std::size_t e = 0; e < objects.size(); ++e) {
        for (std::size_t l = e + 1; l < objects.size(); ++l) {
            // Plain references are enough: nothing leaves the list in this pass, and the
            // list's own handles keep both alive while a contact appends to it.
            CObject& earlier = *objects[e];
            CObject& later = *objects[l];
            // Most pairs are far apart; the quick look spares them the flag queries
            // and the contact time.
            if (!apartThisFrame(later, earlier)) resolveContact(*this, later, earlier);
        }
    }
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
