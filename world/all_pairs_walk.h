#pragma once
// The contact pass as a walk over every pair of objects: the plain form that the broad
// phase must match bit for bit, kept as the reference the tests and the benchmark
// compare it with.

#include <cstddef>
#include <vector>

#include "physics/contact.h"
#include "world/object.h"

/// For each object E in list order, and for each L after it (both walks look up the end
/// afresh, so objects appended on the way take part): apartThisFrame(L, E) and, unless
/// that rules the pair out, resolve(L, E).
template <class Resolve>
void walkAllPairs(std::vector<ObjectRef>& objects, Resolve&& resolve) {
    for (std::size_t e = 0; e < objects.size(); ++e) {
        for (std::size_t l = e + 1; l < objects.size(); ++l) {
            // Plain references are enough: nothing leaves the list in this pass, and the
            // list's own handles keep both alive while a contact appends to it.
            CObject& earlier = *objects[e];
            CObject& later = *objects[l];
            // Most pairs are far apart; the quick look spares them the flag queries
            // and the contact time.
            if (!apartThisFrame(later, earlier)) resolve(later, earlier);
        }
    }
}
