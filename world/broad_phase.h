#pragma once
// The contact pass's broad phase: it finds, before the pass and in bulk, the pairs whose
// contact time lies within this frame, and hands the pair test exactly those, in the
// order of a walk over every pair. A pair left out is one the pair test would leave
// alone (its flags only answer, and it acts only on a contact time in [0, 1]), so every
// frame comes out as that walk gives it, bit for bit, only sooner.
//
// How: the ships and rocks are copied into flat arrays sorted by the cell of a uniform
// grid that holds their centres, and each body is tested against the bodies of the
// cells near it that come after it in that order, four at a time (near_filter.h); the
// few pairs the test lets through get their contact time, from copies of the bodies,
// and those in [0, 1] are sorted into list order. A contact changes the two bodies it
// resolves and may append new ones: those are copied and tested again at once against
// everything, and the contacts found for them before are dropped. Bodies whose numbers
// are not finite or too large for the floats, and bodies far bigger than the others,
// are tested against every body.
//
// It reads nothing of an object but its position, velocity and radius, and asks of
// each only whether it may take contacts at all.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "world/all_pairs_walk.h"
#include "world/near_filter.h"
#include "world/object.h"

class BroadPhase {
public:
    /// Below this many objects every pair is walked, as walkAllPairs() does: the sorting
    /// would cost more than it saves.
    static constexpr std::size_t DIRECT_BELOW = 32;

    /// directBelow: 0 sorts even a world of two bodies (the tests do, to reach it).
    explicit BroadPhase(std::size_t directBelow = DIRECT_BELOW) : directBelow_(directBelow) {}

    /// The contact pass over objects: resolve(L, E) for every pair, E before L in the
    /// list, whose contact time lies in [0, 1] when the walk over every pair would reach
    /// it, in that walk's order. takes(object) is true for an object that may take
    /// contacts; every other one must answer 0 to every object, and every object 0 to
    /// it. resolve may change the two bodies it is given and append objects to the
    /// list, which then take part; it must change no other object's position, velocity
    /// or radius, and remove nothing.
    template <class Takes, class Resolve>
    void walk(std::vector<ObjectRef>& objects, Takes&& takes, Resolve&& resolve) {
        if (objects.size() < directBelow_) {
            walkAllPairs(objects, resolve);
            return;
        }
        begin(objects);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const CObject& object = *objects[i];
            if (takes(object)) addFirst(object, i);
        }
        start();
        Contact c;
        while (next(c)) {
            const std::size_t count = objects.size();
            resolve(*objects[slots_[c.later].index], *objects[slots_[c.earlier].index]);
            const std::uint32_t firstNew = static_cast<std::uint32_t>(slots_.size());
            for (std::size_t i = count; i < objects.size(); ++i) {
                if (takes(*objects[i])) addBody(*objects[i], i);
            }
            afterContact(objects, c, firstNew);
        }
    }

    /// Asks for the memory the last pass used to be brought near, for a caller that has
    /// other work to do before the next pass.
    void prefetch() const;

private:
    /// Where a body is tested from.
    enum Place : std::uint8_t {
        GRID,  ///< in the sorted arrays
        BIG,   ///< too big for the grid: among the big bodies, tested against all
        LATE,  ///< changed or added during the pass: among the late bodies
        ODD,   ///< numbers the float test cannot take: its contact time with every body
    };

    /// A pair of bodies (slots, the earlier first) whose contact time was in [0, 1]
    /// while both bodies had the versions noted.
    struct Contact {
        std::uint32_t earlier, later;
        std::uint32_t earlierVersion, laterVersion;
        std::uint64_t key() const { return std::uint64_t{earlier} << 32 | later; }
    };

    /// A body that takes contacts, in list order.
    struct Slot {
        NearPoint point;        ///< as the float test reads it
        std::uint32_t index;    ///< where it is in the list
        std::uint32_t version;  ///< +1 for each contact it takes part in
        std::uint32_t at;       ///< its cell while the grid is built; then its place in its set
        Place place;
    };

    /// Makes ready for a pass over objects.
    void begin(const std::vector<ObjectRef>& objects);
    /// The copy of object, at index in the list, before the pass.
    void addFirst(const CObject& object, std::size_t index) {
        Slot& slot = slots_[count_];
        slot.index = static_cast<std::uint32_t>(index);
        slot.version = 0;
        if (nearPointOf(object, slot.point)) {
            slot.place = GRID;
            bounds_.add(slot.point);
        } else {
            slot.place = ODD;
            odd_.push_back(count_);
        }
        ++count_;
    }
    /// Sorts the copies into the grid and finds the pass's first contacts.
    void start();
    /// The next contact in the walk's order whose bodies are still as they were found;
    /// false when there is none.
    bool next(Contact& c);
    /// After c was resolved and its newcomers added from slot firstNew on: copies its two
    /// bodies anew and tests them and the newcomers again against everything.
    void afterContact(const std::vector<ObjectRef>& objects, const Contact& c, std::uint32_t firstNew);

    /// A new slot during the pass for object, which is at index in the list.
    void addBody(const CObject& object, std::size_t index);
    /// What the grid is made from: the number of bodies, their extents and the bounds of
    /// their centres.
    struct GridBounds {
        std::uint32_t count = 0;
        double sum = 0;
        float biggest = 0;
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        void add(const NearPoint& p) {
            const float extent = p.extent;
            ++count;
            sum += extent;
            biggest = std::max(biggest, extent);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    };

    /// Sorts the bodies that the float test takes into the grid, the big ones aside.
    void buildGrid(GridBounds bounds);
    GridBounds bounds_;       // of the copies made so far
    std::uint32_t count_ = 0;  // copies made before the pass
    /// Every pair at the start of the pass.
    void findAll();
    /// The grid's part of it, four bodies at a time or, where the processor has AVX, eight.
    void gridPairsNarrow();
    void gridPairsWide();
    /// consider() for the grid body at `at` and the count slots that its scans found.
    void considerFound(std::uint32_t at, std::size_t count);
    /// Contacts of slot q with the slots p, lower < p < upper and p != q, from q's
    /// present copy; the grid as it was built, the big, late and odd bodies.
    void findFor(std::uint32_t q, std::int64_t lower, std::int64_t upper);
    /// Notes a contact when the contact time of slots a and b lies in [0, 1].
    void consider(std::uint32_t a, std::uint32_t b);
    /// Copies slot q's body anew, takes it out of where it stood and puts it among the
    /// late or odd bodies.
    void replace(std::uint32_t q);

    /// Grid column of x and row of y, unbounded: may lie outside the grid.
    std::int64_t columnOf(float x) const;
    std::int64_t rowOf(float y) const;
    /// The cell of u, a coordinate in cells from the grid's corner.
    static std::int64_t cellOf(double u);
    /// The grid cell of p, held to the grid.
    std::uint32_t cellIndexOf(const NearPoint& p) const;

    std::size_t directBelow_;
    const std::vector<ObjectRef>* objects_ = nullptr;  // the list walked

    // Kept from frame to frame so that a frame allocates nothing once they have grown.
    std::vector<Slot> slots_;
    NearSet grid_, big_, late_;
    std::vector<std::uint32_t> cellStart_;  // cell c's bodies are grid_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<std::uint32_t> odd_;        // slots that are or were odd
    std::vector<std::int32_t> near_;        // what a scan lets through

    std::vector<Contact> found_;  // the first contacts, in the walk's order
    std::size_t nextFound_ = 0;
    std::vector<Contact> later_;  // contacts found during the pass, a heap by key
    bool inPass_ = false;         // false while the first contacts are found

    double originX_ = 0, originY_ = 0;        // world units
    double columnsPerUnit_ = 1, rowsPerUnit_ = 1;  // 1 / cell size; rows: 0 for a single row
    std::int64_t columns_ = 1, rows_ = 1;
    std::int64_t reachColumns_ = 1, reachRows_ = 1;  // cells each way within which grid bodies may touch
    float biggestInGrid_ = 0;           // the largest radius plus motion in the grid
};
