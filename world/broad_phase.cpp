#include "world/broad_phase.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "physics/contact.h"

void BroadPhase::begin(const std::vector<ObjectRef>& objects) {
    assert(objects.size() < INT32_MAX && "the contact pass counts objects in 31 bits");
    objects_ = &objects;
    odd_.clear();
    late_.clear();
    big_.clear();
    found_.clear();
    later_.clear();
    nextFound_ = 0;
    inPass_ = false;
    count_ = 0;
    slots_.resize(objects.size());
    // The line between big bodies and the others is the last pass's, unless the list
    // has grown or shrunk by half since, and it is drawn anew.
    const std::size_t n = objects.size(), before = cutFor_;
    cutHolds_ = before > 0 && 2 * n <= 3 * before && 3 * n >= 2 * before;
}

void BroadPhase::start() {
    slots_.resize(count_);
    bounds_ = boundsOf(stage_);
    if (cutHolds_) {
        shape_ = planGrid(bounds_);
    } else {
        firstGrid();
    }
    biggestInGrid_ = bounds_.biggest;
    const double reach = 2.0 * bounds_.biggest + NEAR_MARGIN + CELL_SLACK;
    reachColumns_ = static_cast<std::int64_t>(std::ceil(reach * shape_.columnsPerUnit));
    reachRows_ = static_cast<std::int64_t>(std::ceil(reach * shape_.rowsPerUnit));
    fillGrid();
    findAll();
    std::sort(found_.begin(), found_.end(), [](const Contact& a, const Contact& b) { return a.key() < b.key(); });
    // The next pass's line between big bodies and the others, from this pass's bodies:
    // they change little from frame to frame.
    cutFor_ = objects_->size();
    bigCut_ = static_cast<float>(BIG_OF_MEAN * (bounds_.count ? bounds_.sum / bounds_.count : INFINITY));
    inPass_ = true;
}

void BroadPhase::findAll() {
    nearPairs_.clear();
    if (near_.size() < slots_.size()) near_.resize(slots_.size());
    findGridPairs(grid_, cellStart_.data(), gridCell_.data(), shape_, reachColumns_, reachRows_, near_.data(),
                  nearPairs_);
    for (const std::uint64_t pair : nearPairs_) {
        consider(static_cast<std::uint32_t>(pair >> 32), static_cast<std::uint32_t>(pair));
    }
    std::int32_t* const near = near_.data();
    for (std::size_t b = 0; b < big_.size(); ++b) {
        const std::uint32_t q = static_cast<std::uint32_t>(big_.slot(b));
        const NearPoint p = big_.point(b);
        std::size_t count = grid_.scan(p, 0, grid_.size(), near);
        count += big_.scan(p, b + 1, big_.size(), near + count);
        for (std::size_t i = 0; i < count; ++i) consider(q, static_cast<std::uint32_t>(near[i]));
    }
    const std::uint32_t n = static_cast<std::uint32_t>(slots_.size());
    for (const std::uint32_t o : odd_) {
        for (std::uint32_t s = 0; s < n; ++s) {
            if (s == o || (slots_[s].place == ODD && s < o)) continue;
            consider(o, s);
        }
    }
}

void BroadPhase::prefetch() const {
    // Nothing when the last pass walked every pair: its buffers may be as a far bigger
    // world left them.
    if (!sorted_) return;
    // A line at a time, for writing: the pass fills them anew.
    auto ahead = [](const void* data, std::size_t bytes) {
        const char* p = static_cast<const char*>(data);
        for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at, 1);
    };
    ahead(slots_.data(), slots_.size() * sizeof(Slot));
    ahead(cellStart_.data(), cellStart_.size() * sizeof(std::uint32_t));
    grid_.prefetch(ahead);
    stage_.prefetch(ahead);
    ahead(stageCell_.data(), stageCell_.size() * sizeof(std::uint32_t));
}

void BroadPhase::addBody(const CObject& object, std::size_t index) {
    Slot slot;
    slot.index = static_cast<std::uint32_t>(index);
    slot.version = 0;
    slot.at = 0;
    NearPoint p;
    slot.place = nearPointOf(object, p) ? LATE : ODD;
    const std::uint32_t s = static_cast<std::uint32_t>(slots_.size());
    if (slot.place == LATE) {
        slot.at = static_cast<std::uint32_t>(late_.append(p, static_cast<std::int32_t>(s)));
    } else {
        odd_.push_back(s);
    }
    slots_.push_back(slot);
}

void BroadPhase::consider(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t earlier = std::min(a, b), later = std::max(a, b);
    const std::vector<ObjectRef>& objects = *objects_;
    if (!contactInFrame(*objects[slots_[later].index], *objects[slots_[earlier].index])) return;
    const Contact c{earlier, later, slots_[earlier].version, slots_[later].version};
    if (!inPass_) {
        found_.push_back(c);
        return;
    }
    later_.push_back(c);
    std::push_heap(later_.begin(), later_.end(), afterInWalk);
}

bool BroadPhase::next(Contact& c) {
    for (;;) {
        if (nextFound_ < found_.size() && (later_.empty() || found_[nextFound_].key() <= later_.front().key())) {
            c = found_[nextFound_++];
        } else if (!later_.empty()) {
            std::pop_heap(later_.begin(), later_.end(), afterInWalk);
            c = later_.back();
            later_.pop_back();
        } else {
            return false;
        }
        // A contact found before one of its bodies took part in another is stale: the
        // body was tested again from its new state.
        if (slots_[c.earlier].version == c.earlierVersion && slots_[c.later].version == c.laterVersion) return true;
    }
}

void BroadPhase::afterContact(const Contact& c, std::uint32_t firstNew) {
    ++slots_[c.earlier].version;
    ++slots_[c.later].version;
    replace(c.earlier);
    replace(c.later);
    // What the walk over every pair has left to do with them: the earlier body with
    // those after the one it just met, the later one with all after the earlier, each
    // newcomer with all from the earlier on.
    findFor(c.earlier, c.later, INT64_MAX);
    findFor(c.later, c.earlier, INT64_MAX);
    for (std::uint32_t s = firstNew; s < slots_.size(); ++s) {
        findFor(s, static_cast<std::int64_t>(c.earlier) - 1, s);
    }
}

void BroadPhase::replace(std::uint32_t q) {
    Slot& slot = slots_[q];
    NearPoint p{};
    const bool fits = nearPointOf(*(*objects_)[slot.index], p);
    // A body that stays in its cell, no bigger than the grid allows for, is copied where
    // it stands: a contact moves a body a little and seldom out of its cell.
    if (fits && slot.place == GRID && shape_.cellOf(p) == gridCell_[slot.at] &&
        p.extent <= biggestInGrid_) {
        grid_.set(slot.at, p, static_cast<std::int32_t>(q));
        return;
    }
    if (fits && (slot.place == BIG || slot.place == LATE)) {
        (slot.place == BIG ? big_ : late_).set(slot.at, p, static_cast<std::int32_t>(q));
        return;
    }
    if (slot.place == GRID) grid_.remove(slot.at);
    if (slot.place == BIG) big_.remove(slot.at);
    if (slot.place == LATE) late_.remove(slot.at);
    if (fits) {
        slot.at = static_cast<std::uint32_t>(late_.append(p, static_cast<std::int32_t>(q)));
        slot.place = LATE;
    } else {
        if (std::find(odd_.begin(), odd_.end(), q) == odd_.end()) odd_.push_back(q);
        slot.place = ODD;
    }
}

NearPoint BroadPhase::pointOf(std::uint32_t q) const {
    const Slot& slot = slots_[q];
    return (slot.place == GRID ? grid_ : slot.place == BIG ? big_ : late_).point(slot.at);
}

void BroadPhase::findFor(std::uint32_t q, std::int64_t lower, std::int64_t upper) {
    auto take = [this, q, lower, upper](std::int32_t s) {
        if (s > lower && s < upper && static_cast<std::uint32_t>(s) != q) consider(q, static_cast<std::uint32_t>(s));
    };
    const std::uint32_t n = static_cast<std::uint32_t>(slots_.size());
    if (slots_[q].place == ODD) {
        for (std::uint32_t s = 0; s < n; ++s) take(static_cast<std::int32_t>(s));
        return;
    }
    // Room for every body once: no scan finds more.
    if (near_.size() < slots_.size()) near_.resize(slots_.size());
    const NearPoint p = pointOf(q);
    auto scanAll = [this, &p, &take](const NearSet& set, std::size_t begin, std::size_t end) {
        const std::size_t count = scanNear(set, p, begin, end, near_.data());
        for (std::size_t i = 0; i < count; ++i) take(near_[i]);
    };
    if (grid_.size() > 0) {
        // The grid as it was built: its bodies reach at most biggestInGrid_. The cells
        // are held to the grid, as the grid bodies' were: that never brings two bodies
        // further apart in cells.
        const double reach = double{p.extent} + biggestInGrid_ + NEAR_MARGIN + CELL_SLACK;
        const std::int64_t kx = static_cast<std::int64_t>(std::ceil(reach * shape_.columnsPerUnit));
        const std::int64_t ky = static_cast<std::int64_t>(std::ceil(reach * shape_.rowsPerUnit));
        const std::int64_t cx = shape_.columnOf(p.x), cy = shape_.rowOf(p.y);
        const std::int64_t left = std::max<std::int64_t>(cx - kx, 0), right = std::min(cx + kx, shape_.columns - 1);
        const std::int64_t top = std::max<std::int64_t>(cy - ky, 0), bottom = std::min(cy + ky, shape_.rows - 1);
        for (std::int64_t r = top; r <= bottom; ++r) {
            scanAll(grid_, cellStart_[r * shape_.columns + left], cellStart_[r * shape_.columns + right + 1]);
        }
    }
    scanAll(big_, 0, big_.size());
    scanAll(late_, 0, late_.size());
    for (const std::uint32_t o : odd_) {
        if (slots_[o].place == ODD) take(static_cast<std::int32_t>(o));
    }
}

void BroadPhase::firstGrid() {
    // A body far bigger than the mean would make every cell crowded: those stand aside,
    // and the grid is made for the others.
    const float cut = static_cast<float>(BIG_OF_MEAN * (bounds_.count ? bounds_.sum / bounds_.count : 0));
    if (bounds_.biggest > cut) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < stage_.size(); ++i) {
            const NearPoint p = stage_.point(i);
            const std::int32_t s = stage_.slot(i);
            if (p.extent > cut) {
                Slot& slot = slots_[static_cast<std::size_t>(s)];
                slot.place = BIG;
                slot.at = static_cast<std::uint32_t>(big_.append(p, s));
            } else {
                stage_.set(kept++, p, s);
            }
        }
        stage_.resize(kept);
        bounds_ = boundsOf(stage_);
    }
    shape_ = planGrid(bounds_);
}

void BroadPhase::fillGrid() {
    // Counting sort by cell: count, sum up to where each cell ends, fill with the starts
    // as cursors, and the cursors end where the next cell starts.
    const std::size_t cells = shape_.cells(), n = stage_.size();
    cellStart_.assign(cells + 1, 0);
    if (stageCell_.size() < n) stageCell_.resize(n);
    std::uint32_t* const cell = stageCell_.data();
    cellsOf(stage_, shape_, cell);
    std::uint32_t* const start = cellStart_.data();
    for (std::size_t i = 0; i < n; ++i) ++start[cell[i] + 1];
    for (std::size_t c = 1; c <= cells; ++c) start[c] += start[c - 1];
    grid_.resize(n);
    if (gridCell_.size() < n) gridCell_.resize(n);
    std::uint32_t* const gridCell = gridCell_.data();
    const NearSet::Arrays arrays = grid_.arrays();
    const NearSet::Lanes staged = stage_.lanes();
    Slot* const slots = slots_.data();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t at = start[cell[i]]++;
        gridCell[at] = cell[i];
        const std::int32_t s = staged.slot[i];
        arrays.set(at, NearPoint{staged.x[i], staged.y[i], staged.radius[i], staged.extent[i]}, s);
        slots[s].at = at;
    }
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
}
