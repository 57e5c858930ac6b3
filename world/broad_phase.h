#pragma once
// The contact pass's broad phase: a uniform grid over the boxes that the bodies sweep in
// one frame, from which each body in list order gathers the later bodies its pair test
// could act on. The pairs reach the pair test in the order of a walk over every pair,
// and a pair left out is one the pair test would leave alone, so every frame comes out
// as that walk gives it, bit for bit, only sooner.
//
// A cell is as big as the biggest box, so every box covers one to four cells. A body
// that a contact has moved or turned is placed anew at once; one whose numbers are not
// finite or too large for the grid's arithmetic, or whose box is far bigger than the
// others, stands everywhere: a candidate for every pair.
//
// It reads nothing of a body but its position, velocity and radius, and asks of each
// object only whether it may take contacts at all.

#include <cstdint>
#include <cstring>
#include <vector>

#include "physics/contact.h"
#include "world/all_pairs_walk.h"
#include "world/object.h"

class BroadPhase {
public:
    /// True for an object that may take contacts; every other one answers 0 to every other object.
    using TakesContacts = bool (*)(const CObject&);

    /// Below this many objects every pair is walked, as walkAllPairs() does: a grid
    /// would cost more than it saves.
    static constexpr std::size_t DIRECT_BELOW = 32;

    /// directBelow: 0 puts even a world of two bodies in the grid (the tests do, to reach it).
    explicit BroadPhase(TakesContacts takesContacts, std::size_t directBelow = DIRECT_BELOW)
        : takesContacts_(takesContacts), directBelow_(directBelow) {}

    /// The contact pass over objects: for each object E in list order, and for each later
    /// L that may touch it this frame, in list order, apartThisFrame(L, E) and unless that
    /// rules the pair out resolve(L, E). resolve may change the two bodies it is given and
    /// append objects to the list, which then take part in the walk; it must change no
    /// other object's position, velocity or radius, and remove nothing.
    template <class Resolve>
    void walk(std::vector<ObjectRef>& objects, Resolve&& resolve) {
        if (objects.size() < directBelow_) {
            walkAllPairs(objects, resolve);
        } else {
            walkGrid(objects, resolve);
        }
    }

private:
    /// Where a body stands in the grid.
    enum Place : std::uint8_t {
        NOWHERE,     ///< takes no contacts
        IN_GRID,     ///< in the cells its box covers
        EVERYWHERE,  ///< box too big for the grid, or numbers not finite: a candidate for every pair
    };

    /// A box in world units, as floats.
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& o) const { return (o.x0 <= x1) & (x0 <= o.x1) & (o.y0 <= y1) & (y0 <= o.y1); }
    };

    /// A body's box this frame and the cells it covers.
    struct Slot {
        Box box;
        std::int32_t cx0, cy0, cx1, cy1;  ///< cell columns and rows, inclusive
        std::uint32_t version;            ///< 0 while the body stands where the grid was built; +1 for each new placing
        Place place;
    };

    /// A body in a cell as the grid was built, with its box, so that a look at the cell
    /// reads nothing else.
    struct CellEntry {
        std::uint32_t body;
        Box box;  ///< emptied once the body has been placed anew
    };

    /// A placing after the grid was built: one entry per cell, chained from the cell.
    struct LatePlacing {
        std::uint32_t body, version;
        std::int32_t next;  ///< the cell's next late placing, or -1
        std::int32_t cell;
    };

    /// A body placed everywhere, with the version of that placing.
    struct Everywhere {
        std::uint32_t body, version;
    };

    /// What a body's box is made of, kept to see whether a contact changed it.
    struct Shape {
        double x, y, vx, vy, radius;
        explicit Shape(const CObject& body)
            : x(body.x), y(body.y), vx(body.vx), vy(body.vy), radius(body.radius) {}
        /// Bit for bit, so that a NaN that stays a NaN counts as unchanged.
        bool sameAs(const CObject& body) const {
            const Shape now(body);
            return std::memcmp(this, &now, sizeof now) == 0;
        }
    };

    /// walk() through the grid.
    template <class Resolve>
    void walkGrid(std::vector<ObjectRef>& objects, Resolve&& resolve);
    /// Sorts the bodies into the grid.
    void build(const std::vector<ObjectRef>& objects);
    /// The box of a body and whether it may stand in the grid at all (finite, not huge).
    static bool boxOf(const CObject& body, Box& box);
    /// The cells of slot's box.
    void cellsOf(Slot& slot) const;
    /// Puts body i into the grid (or everywhere) anew, from its present box.
    void place(std::uint32_t i, const CObject& body);
    /// Gives every object appended from index first on its slot, placing those that take
    /// contacts; true when one of them does.
    bool placeAppended(const std::vector<ObjectRef>& objects, std::size_t first);
    /// The bodies after index after whose boxes meet body e's, in list order, into candidates_.
    void gather(std::uint32_t e, std::uint32_t after);
    /// Marks, among cell c's entries, those after index after whose boxes meet box.
    void look(std::int32_t c, const Box& box, std::uint32_t after);

    TakesContacts takesContacts_;
    std::size_t directBelow_;

    // Kept from frame to frame so that a frame allocates nothing once they have grown.
    std::vector<Slot> slots_;                // by list index
    std::vector<std::uint32_t> takers_;      // list indices of the bodies that take contacts, in order
    std::vector<std::uint32_t> cellStart_;   // cell c's entries are cellEntries_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<CellEntry> cellEntries_;     // in list order within a cell, and one spare at the end
    std::vector<std::int32_t> lateHead_;     // first late placing of each cell, or -1; at least as many as cells
    std::vector<LatePlacing> late_;
    std::vector<Everywhere> everywhere_;
    std::vector<std::uint64_t> marks_;       // one bit per list index, clear between gatherings
    std::uint32_t highest_ = 0;              // the highest index marked in the gathering under way
    std::vector<std::uint32_t> candidates_;  // what gather() found

    float originX_ = 0, originY_ = 0;  // world units
    double cellSize_ = 1;              // world units
    float inverse_ = 1;                // about 1 / cellSize_
    std::int32_t columns_ = 1, rows_ = 1;
    std::int32_t emptyCell_ = 0;       // a cell past the grid that never holds anything
};

template <class Resolve>
void BroadPhase::walkGrid(std::vector<ObjectRef>& objects, Resolve&& resolve) {
    build(objects);
    // Both walks look up the end afresh: objects appended on the way take part.
    for (std::size_t e = 0; e < objects.size(); ++e) {
        if (slots_[e].place == NOWHERE) continue;
        gather(static_cast<std::uint32_t>(e), static_cast<std::uint32_t>(e));
        for (std::size_t k = 0; k < candidates_.size();) {
            const std::uint32_t l = candidates_[k++];
            // Plain references are enough: nothing leaves the list in this pass, and the
            // list's own handles keep both alive while a contact appends to it.
            CObject& earlier = *objects[e];
            CObject& later = *objects[l];
            if (apartThisFrame(later, earlier)) continue;
            const Shape laterBefore(later), earlierBefore(earlier);
            const std::size_t count = objects.size();
            resolve(later, earlier);
            const bool earlierMoved = !earlierBefore.sameAs(earlier);
            if (!laterBefore.sameAs(later)) place(l, later);
            if (earlierMoved) place(static_cast<std::uint32_t>(e), earlier);
            const bool joined = objects.size() > count && placeAppended(objects, count);
            // E's remaining partners, from its new box and with any newcomer: only those
            // after the one just resolved, as the walk over every pair would go on.
            if (earlierMoved || joined) {
                gather(static_cast<std::uint32_t>(e), l);
                k = 0;
            }
        }
    }
}
