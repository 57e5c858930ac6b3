#include "world/broad_phase.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// A body whose position, velocity or radius is larger than this (or not a number) is a
// candidate for every pair. Below it, a pair whose boxes are a margin apart has its
// contact time's rounding many orders of magnitude short of bringing it into the frame.
constexpr double LARGEST_IN_GRID = 65536;  // world units, or units per frame
// How much a box is grown beyond the circle's sweep, in world units.
constexpr double BOX_MARGIN = 1;
// A box wider or taller than this many cells stands everywhere instead.
constexpr double WIDEST_IN_CELLS = 8;
// At most this many cells for each body in the grid, and a few for a small world.
constexpr double CELLS_PER_BODY = 4;
constexpr double FEWEST_CELLS = 16;

}  // namespace

bool BroadPhase::boxOf(const CObject& body, Slot& slot) {
    const double r = std::fabs(body.radius);
    // Written so that a NaN fails it too.
    if (!(std::fabs(body.x) <= LARGEST_IN_GRID && std::fabs(body.y) <= LARGEST_IN_GRID &&
          std::fabs(body.vx) <= LARGEST_IN_GRID && std::fabs(body.vy) <= LARGEST_IN_GRID && r <= LARGEST_IN_GRID)) {
        return false;
    }
    // The circle from its position to one frame along its velocity. The absolute radius:
    // the contact time takes the reach from the sum of the two, whatever their signs.
    const double grow = r + BOX_MARGIN;
    const double x2 = body.x + body.vx;
    const double y2 = body.y + body.vy;
    slot.x0 = std::min(body.x, x2) - grow;
    slot.x1 = std::max(body.x, x2) + grow;
    slot.y0 = std::min(body.y, y2) - grow;
    slot.y1 = std::max(body.y, y2) + grow;
    return true;
}

std::int32_t BroadPhase::cellOf(double v, double origin, double inverse, std::int32_t count) {
    // Rounded subtraction and multiplication never reverse an order, nor does the clamp,
    // so two boxes that meet get cell ranges that meet, wherever they lie.
    const double t = (v - origin) * inverse;
    if (!(t > 0)) return 0;
    if (t >= count) return count - 1;
    return static_cast<std::int32_t>(t);
}

bool BroadPhase::build(const std::vector<ObjectRef>& objects) {
    const std::size_t n = objects.size();
    assert(n < UINT32_MAX && "the contact pass counts objects in 32 bits");
    slots_.resize(n);
    takers_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& slot = slots_[i];
        slot.version = 0;
        slot.place = takesContacts_(*objects[i]) ? EVERYWHERE : NOWHERE;
        if (slot.place != NOWHERE) takers_.push_back(static_cast<std::uint32_t>(i));
    }
    if (takers_.size() < directBelow_) return false;

    // The cell is as big as the median box, so that a body covers about four cells and
    // a cell holds about as many bodies as there are near each.
    everywhere_.clear();
    extents_.clear();
    for (const std::uint32_t i : takers_) {
        Slot& slot = slots_[i];
        if (boxOf(*objects[i], slot)) {
            slot.place = IN_GRID;
            extents_.push_back(std::max(slot.x1 - slot.x0, slot.y1 - slot.y0));
        } else {
            everywhere_.push_back({i, 0});
        }
    }
    double size = 1;
    if (!extents_.empty()) {
        const auto middle = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
        std::nth_element(extents_.begin(), middle, extents_.end());
        size = *middle;
    }

    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    std::size_t inGrid = 0;
    for (const std::uint32_t i : takers_) {
        Slot& slot = slots_[i];
        if (slot.place != IN_GRID) continue;
        if (slot.x1 - slot.x0 > WIDEST_IN_CELLS * size || slot.y1 - slot.y0 > WIDEST_IN_CELLS * size) {
            slot.place = EVERYWHERE;
            everywhere_.push_back({i, 0});
            continue;
        }
        x0 = any ? std::min(x0, slot.x0) : slot.x0;
        y0 = any ? std::min(y0, slot.y0) : slot.y0;
        x1 = any ? std::max(x1, slot.x1) : slot.x1;
        y1 = any ? std::max(y1, slot.y1) : slot.y1;
        any = true;
        ++inGrid;
    }

    // Bodies far apart would make a grid of mostly empty cells: past the cap the cells grow.
    const double cap = CELLS_PER_BODY * static_cast<double>(inGrid) + FEWEST_CELLS;
    double columns = std::floor((x1 - x0) / size) + 1;
    double rows = std::floor((y1 - y0) / size) + 1;
    while (columns * rows > cap) {
        size *= std::max(1.25, std::sqrt(columns * rows / cap));
        columns = std::floor((x1 - x0) / size) + 1;
        rows = std::floor((y1 - y0) / size) + 1;
    }
    originX_ = x0;
    originY_ = y0;
    cellSize_ = size;
    inverse_ = 1 / size;
    columns_ = static_cast<std::int32_t>(columns);
    rows_ = static_cast<std::int32_t>(rows);
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);

    // Count, then fill: each cell's bodies come in list order.
    cellStart_.assign(cells + 1, 0);
    for (const std::uint32_t i : takers_) {
        Slot& slot = slots_[i];
        if (slot.place != IN_GRID) continue;
        slot.cx0 = cellOf(slot.x0, originX_, inverse_, columns_);
        slot.cx1 = cellOf(slot.x1, originX_, inverse_, columns_);
        slot.cy0 = cellOf(slot.y0, originY_, inverse_, rows_);
        slot.cy1 = cellOf(slot.y1, originY_, inverse_, rows_);
        for (std::int32_t cy = slot.cy0; cy <= slot.cy1; ++cy) {
            for (std::int32_t cx = slot.cx0; cx <= slot.cx1; ++cx) ++cellStart_[cy * columns_ + cx + 1];
        }
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellBodies_.resize(cellStart_[cells]);
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (const std::uint32_t i : takers_) {
        const Slot& slot = slots_[i];
        if (slot.place != IN_GRID) continue;
        for (std::int32_t cy = slot.cy0; cy <= slot.cy1; ++cy) {
            for (std::int32_t cx = slot.cx0; cx <= slot.cx1; ++cx) cellBodies_[cellFill_[cy * columns_ + cx]++] = i;
        }
    }
    lateHead_.assign(cells, -1);
    late_.clear();
    marks_.assign((n + 63) / 64, 0);
    markLow_ = 1;
    markHigh_ = 0;
    return true;
}

void BroadPhase::place(std::uint32_t i, const CObject& body) {
    Slot& slot = slots_[i];
    ++slot.version;  // the old entries stay where they are and no longer count
    const bool fits = boxOf(body, slot) && slot.x1 - slot.x0 <= WIDEST_IN_CELLS * cellSize_ &&
                      slot.y1 - slot.y0 <= WIDEST_IN_CELLS * cellSize_;
    if (!fits) {
        slot.place = EVERYWHERE;
        everywhere_.push_back({i, slot.version});
        return;
    }
    slot.place = IN_GRID;
    slot.cx0 = cellOf(slot.x0, originX_, inverse_, columns_);
    slot.cx1 = cellOf(slot.x1, originX_, inverse_, columns_);
    slot.cy0 = cellOf(slot.y0, originY_, inverse_, rows_);
    slot.cy1 = cellOf(slot.y1, originY_, inverse_, rows_);
    for (std::int32_t cy = slot.cy0; cy <= slot.cy1; ++cy) {
        for (std::int32_t cx = slot.cx0; cx <= slot.cx1; ++cx) {
            const std::int32_t c = cy * columns_ + cx;
            late_.push_back({i, slot.version, lateHead_[c]});
            lateHead_[c] = static_cast<std::int32_t>(late_.size() - 1);
        }
    }
}

bool BroadPhase::placeAppended(const std::vector<ObjectRef>& objects, std::size_t first) {
    bool any = false;
    slots_.resize(objects.size());
    marks_.resize((objects.size() + 63) / 64, 0);
    for (std::size_t i = first; i < objects.size(); ++i) {
        Slot& slot = slots_[i];
        slot.version = 0;
        slot.place = NOWHERE;
        if (!takesContacts_(*objects[i])) continue;
        place(static_cast<std::uint32_t>(i), *objects[i]);
        any = true;
    }
    return any;
}

void BroadPhase::mark(std::uint32_t j) {
    const std::uint32_t word = j >> 6;
    marks_[word] |= std::uint64_t{1} << (j & 63);
    if (markLow_ > markHigh_) {
        markLow_ = markHigh_ = word;
    } else {
        markLow_ = std::min(markLow_, word);
        markHigh_ = std::max(markHigh_, word);
    }
}

void BroadPhase::gather(std::uint32_t e, std::uint32_t after) {
    candidates_.clear();
    const Slot& me = slots_[e];
    const std::uint32_t count = static_cast<std::uint32_t>(slots_.size());
    if (me.place == EVERYWHERE) {
        for (std::uint32_t j = after + 1; j < count; ++j) {
            if (slots_[j].place != NOWHERE) candidates_.push_back(j);
        }
        return;
    }
    // A pair is taken in the first cell the two share, so each candidate is marked once.
    auto meets = [&me](const Slot& other, std::int32_t cx, std::int32_t cy) {
        return std::max(me.cx0, other.cx0) == cx && std::max(me.cy0, other.cy0) == cy && other.x0 <= me.x1 &&
               me.x0 <= other.x1 && other.y0 <= me.y1 && me.y0 <= other.y1;
    };
    for (std::int32_t cy = me.cy0; cy <= me.cy1; ++cy) {
        for (std::int32_t cx = me.cx0; cx <= me.cx1; ++cx) {
            const std::int32_t c = cy * columns_ + cx;
            const std::uint32_t* begin = cellBodies_.data() + cellStart_[c];
            const std::uint32_t* end = cellBodies_.data() + cellStart_[c + 1];
            for (const std::uint32_t* j = std::upper_bound(begin, end, after); j != end; ++j) {
                const Slot& other = slots_[*j];
                if (other.version == 0 && meets(other, cx, cy)) mark(*j);
            }
            for (std::int32_t p = lateHead_[c]; p >= 0; p = late_[p].next) {
                const LatePlacing& entry = late_[p];
                const Slot& other = slots_[entry.body];
                if (entry.body > after && other.version == entry.version && meets(other, cx, cy)) mark(entry.body);
            }
        }
    }
    for (const Everywhere& entry : everywhere_) {
        if (entry.body > after && slots_[entry.body].version == entry.version) mark(entry.body);
    }
    // Read back in list order, clearing as it goes.
    for (std::uint32_t w = markLow_; w <= markHigh_; ++w) {
        std::uint64_t bits = marks_[w];
        marks_[w] = 0;
        while (bits != 0) {
            candidates_.push_back(w * 64 + static_cast<std::uint32_t>(__builtin_ctzll(bits)));
            bits &= bits - 1;
        }
    }
    markLow_ = 1;
    markHigh_ = 0;
}
