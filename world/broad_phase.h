#pragma once
// The contact pass's broad phase: it finds, before the pass and in bulk, the pairs whose
// contact time lies within this frame, and hands the pair test exactly those, in the
// order of a walk over every pair. A pair left out is one the pair test would leave
// alone (its flags only answer, and it acts only on a contact time in [0, 1]), so every
// frame comes out as that walk gives it, bit for bit, only sooner.
//
// How: the ships and rocks are copied as floats into flat arrays sorted by the cell of
// a uniform grid that holds their centres, and each body is tested against the bodies
// of the cells near it that come after it, eight or four at a time (near_set.h).
// The few pairs that test lets through get their contact time from the objects, and
// those in [0, 1] are sorted into list order. A contact changes the two bodies it
// resolves and may append new ones: those are copied again and tested at once against
// everything, and what was found for them before is dropped. Bodies whose numbers the
// floats cannot take get their contact time with every body; bodies far bigger than the
// others are tested against all of them.
//
// The grid is planned for each pass from its bodies' bounds, found eight at a time once
// they are copied; the line between big bodies and the others is the last pass's, as
// bodies change little from one frame to the next.
//
// It reads nothing of an object but its position, velocity and radius, and asks of
// each only whether it may take contacts at all.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "world/all_pairs_walk.h"
#include "world/broad_phase_grid.h"
#include "world/near_set.h"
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
        sorted_ = objects.size() >= directBelow_;
        if (!sorted_) {
            walkAllPairs(objects, resolve);
            return;
        }
        begin(objects);
        gather(objects, takes);
        start();
        Contact c;
        while (next(c)) {
            const std::size_t count = objects.size();
            resolve(*objects[slots_[c.later].index], *objects[slots_[c.earlier].index]);
            const std::uint32_t firstNew = static_cast<std::uint32_t>(slots_.size());
            for (std::size_t i = count; i < objects.size(); ++i) {
                if (takes(*objects[i])) addBody(*objects[i], i);
            }
            afterContact(c, firstNew);
        }
    }

    /// Asks for the memory the last pass used to be brought near, for a caller that has
    /// other work to do before the next pass.
    void prefetch() const;

private:
    /// A body whose extent is more than this many times the mean stands aside and is
    /// tested against all: it would make every cell crowded.
    static constexpr double BIG_OF_MEAN = 16;

    /// Where a body is tested from.
    enum Place : std::uint8_t {
        GRID,  ///< in the sorted arrays
        BIG,   ///< too big for the grid: among the big bodies, tested against all
        LATE,  ///< moved out of its cell or added during the pass: among the late bodies
        ODD,   ///< numbers the float test cannot take: its contact time with every body
    };

    /// A body that takes contacts, in list order; its copy is in the set of its place.
    /// Made without setting anything: the slots are made anew every pass and filled at
    /// once.
    struct Slot {
        Slot() {}
        std::uint32_t index;    ///< where it is in the list
        std::uint32_t version;  ///< +1 for each contact it takes part in
        std::uint32_t at;       ///< its place in the set of its place
        Place place;
    };

    /// A pair of bodies (slots, the earlier first) whose contact time was in [0, 1]
    /// while both bodies had the versions noted.
    struct Contact {
        std::uint32_t earlier, later;
        std::uint32_t earlierVersion, laterVersion;
        std::uint64_t key() const { return std::uint64_t{earlier} << 32 | later; }
    };
    /// Orders a heap of contacts with the first in the walk's order on top.
    static bool afterInWalk(const Contact& a, const Contact& b) { return a.key() > b.key(); }

    // The pass (broad_phase.cpp).

    /// Makes ready for a pass over objects.
    void begin(const std::vector<ObjectRef>& objects);
    /// The copies of the objects that take contacts: those for the grid staged in list
    /// order, the others set aside. Locals throughout: a store into the copies could
    /// otherwise be taken for one into any member.
    template <class Takes>
    void gather(const std::vector<ObjectRef>& objects, Takes&& takes) {
        Slot* const slots = slots_.data();
        stage_.resize(objects.size());
        const NearSet::Arrays stage = stage_.arrays();
        const float bigCut = bigCut_;
        std::uint32_t n = 0, staged = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Ships and rocks lie among the other objects in no order the processor can
            // guess: every object is copied, and only those that take contacts are
            // counted, so that only the rare odd and big bodies branch.
            const CObject& object = *objects[i];
            const bool counts = takes(object);
            Slot& slot = slots[n];
            slot.index = static_cast<std::uint32_t>(i);
            slot.version = 0;
            NearPoint p{};
            const bool fits = nearPointOf(object, p);
            if (counts & !fits) {
                slot.place = ODD;
                odd_.push_back(n);
            } else if (counts & (p.extent > bigCut)) {
                slot.place = BIG;
                slot.at = static_cast<std::uint32_t>(big_.append(p, static_cast<std::int32_t>(n)));
            } else {
                slot.place = GRID;
                stage.set(staged, p, static_cast<std::int32_t>(n));
                staged += counts;
            }
            n += counts;
        }
        stage_.resize(staged);
        count_ = n;
    }
    /// Sorts the copies into the grid, finds the pass's first contacts and plans the
    /// next pass's grid.
    void start();
    /// Every pair's contact at the start of the pass: the grid's near pairs, the big
    /// bodies against all, the odd ones against every body.
    void findAll();
    /// The next contact in the walk's order whose bodies are still as they were found;
    /// false when there is none.
    bool next(Contact& c);
    /// A new slot during the pass for object, which is at index in the list.
    void addBody(const CObject& object, std::size_t index);
    /// After c was resolved and its newcomers added from slot firstNew on: copies its two
    /// bodies anew and tests them and the newcomers again against everything.
    void afterContact(const Contact& c, std::uint32_t firstNew);
    /// Copies slot q's body anew, where it stood when it stays in its cell, else among
    /// the late or odd bodies.
    void replace(std::uint32_t q);
    /// The copy of slot q, which is not odd.
    NearPoint pointOf(std::uint32_t q) const;
    /// Contacts of slot q with the slots p, lower < p < upper and p != q, from q's
    /// present copy: the grid as it was built, the big, late and odd bodies.
    void findFor(std::uint32_t q, std::int64_t lower, std::int64_t upper);
    /// Notes a contact when the contact time of slots a and b lies in [0, 1].
    void consider(std::uint32_t a, std::uint32_t b);

    // The grid's copies (broad_phase.cpp; the grid itself is broad_phase_grid.h).

    /// The grid of a pass for which the last pass's line between big bodies and the
    /// others does not hold: the big bodies set aside by this pass's mean, the shape
    /// planned for the rest.
    void firstGrid();
    /// Sorts the staged copies into the grid's cells.
    void fillGrid();

    std::size_t directBelow_;
    const std::vector<ObjectRef>* objects_ = nullptr;  // the list walked

    // Kept from frame to frame so that a frame allocates nothing once they have grown.
    std::vector<Slot> slots_;
    NearSet grid_, big_, late_;
    NearSet stage_;                         // the grid's copies in list order, before sorting
    std::vector<std::uint32_t> stageCell_;  // the cell of each staged copy
    std::vector<std::uint32_t> cellStart_;  // cell c's bodies are grid_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<std::uint32_t> gridCell_;   // the cell of each grid body, as it was built
    std::vector<std::uint32_t> odd_;        // slots that are or were odd
    std::vector<std::int32_t> near_;        // what a scan lets through
    std::vector<std::uint64_t> nearPairs_;  // grid pairs the float test let through: slot << 32 | slot
    std::vector<Contact> found_;            // the first contacts, in the walk's order
    std::vector<Contact> later_;            // contacts found during the pass, a heap by key
    std::size_t nextFound_ = 0;
    bool inPass_ = false;  // false while the first contacts are found
    bool sorted_ = false;  // the last pass went through the grid

    GridBounds bounds_;           // of the grid's copies
    std::uint32_t count_ = 0;     // copies made before the pass
    GridShape shape_;             // this pass's grid
    std::size_t cutFor_ = 0;      // objects in the list when bigCut_ was drawn
    bool cutHolds_ = false;       // this pass's big bodies were set aside by bigCut_
    float bigCut_ = INFINITY;     // bodies of a larger extent stand aside
    float biggestInGrid_ = 0;     // the largest extent in the grid
    std::int64_t reachColumns_ = 1, reachRows_ = 1;  // cells each way within which grid bodies may touch
};
