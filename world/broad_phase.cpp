#include "world/broad_phase.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// A body whose position, velocity or radius is larger than this (or not a number) is a
// candidate for every pair. Below it, a pair whose boxes are a margin apart has its
// contact time's rounding many orders of magnitude short of bringing it into the frame.
constexpr double LARGEST_IN_GRID = 65536;  // world units, or units per frame
// How much a box is grown beyond the circle's sweep, in world units. Boxes are kept as
// floats: below 2^18 rounding moves an edge by at most 1/64, well inside the margin.
constexpr double BOX_MARGIN = 1;
// A box more than this many times the mean box stands everywhere instead.
constexpr double WIDEST_OF_MEAN = 4;
// A box placed anew during the pass may cover this many cells each way; a wider one
// stands everywhere.
constexpr std::int32_t WIDEST_LATE_CELLS = 8;
// At most this many cells for each body in the grid, and a few for a small world.
constexpr double CELLS_PER_BODY = 4;
constexpr double FEWEST_CELLS = 16;

/// Column (or row) of coordinate v. Rounded subtraction and multiplication never
/// reverse an order, nor does the clamp, so boxes that meet get cell ranges that meet,
/// wherever they lie.
inline std::int32_t cellOf(float v, float origin, float inverse, std::int32_t count) {
    const float t = (v - origin) * inverse;
    if (!(t > 0)) return 0;
    if (t >= count) return count - 1;
    return static_cast<std::int32_t>(t);
}

}  // namespace

inline bool BroadPhase::boxOf(const CObject& body, Box& box) {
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
    box.x0 = static_cast<float>(std::min(body.x, x2) - grow);
    box.x1 = static_cast<float>(std::max(body.x, x2) + grow);
    box.y0 = static_cast<float>(std::min(body.y, y2) - grow);
    box.y1 = static_cast<float>(std::max(body.y, y2) + grow);
    return true;
}

inline void BroadPhase::cellsOf(Slot& slot) const {
    slot.cx0 = cellOf(slot.box.x0, originX_, inverse_, columns_);
    slot.cx1 = cellOf(slot.box.x1, originX_, inverse_, columns_);
    slot.cy0 = cellOf(slot.box.y0, originY_, inverse_, rows_);
    slot.cy1 = cellOf(slot.box.y1, originY_, inverse_, rows_);
}

void BroadPhase::build(const std::vector<ObjectRef>& objects) {
    const std::size_t n = objects.size();
    assert(n < UINT32_MAX && "the contact pass counts objects in 32 bits");
    takers_.clear();
    everywhere_.clear();
    // Only the cells that took late placings last frame have a head to clear.
    for (const LatePlacing& late : late_) lateHead_[late.cell] = -1;
    late_.clear();

    // A cell as big as the biggest box, so that every box covers at most two cells each
    // way.
    slots_.resize(n);
    double sum = 0;
    float biggest = 0;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    std::size_t inGrid = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Slot& slot = slots_[i];
        const CObject& body = *objects[i];
        slot.version = 0;
        slot.place = NOWHERE;
        if (!takesContacts_(body)) continue;
        const std::uint32_t index = static_cast<std::uint32_t>(i);
        takers_.push_back(index);
        Box& b = slot.box;
        if (!boxOf(body, b)) {
            slot.place = EVERYWHERE;
            everywhere_.push_back({index, 0});
            continue;
        }
        slot.place = IN_GRID;
        const float extent = std::max(b.x1 - b.x0, b.y1 - b.y0);
        sum += extent;
        biggest = std::max(biggest, extent);
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
        ++inGrid;
    }
    // A box far above the mean would make every cell crowded: it stands everywhere
    // instead, and the grid is made for the others.
    const float cut = static_cast<float>(WIDEST_OF_MEAN * (inGrid ? sum / static_cast<double>(inGrid) : 0));
    if (biggest > cut) {
        biggest = 0;
        x0 = y0 = INFINITY;
        x1 = y1 = -INFINITY;
        inGrid = 0;
        for (const std::uint32_t i : takers_) {
            Slot& slot = slots_[i];
            if (slot.place != IN_GRID) continue;
            const Box& b = slot.box;
            const float extent = std::max(b.x1 - b.x0, b.y1 - b.y0);
            if (extent > cut) {
                slot.place = EVERYWHERE;
                everywhere_.push_back({i, 0});
                continue;
            }
            biggest = std::max(biggest, extent);
            x0 = std::min(x0, b.x0);
            y0 = std::min(y0, b.y0);
            x1 = std::max(x1, b.x1);
            y1 = std::max(y1, b.y1);
            ++inGrid;
        }
    }
    if (inGrid == 0) x0 = y0 = x1 = y1 = 0;
    double size = std::max(1.0, biggest * (1 + 1.0 / 64));

    // Bodies far apart would make a grid of mostly empty cells: past the cap the cells grow.
    const double cap = CELLS_PER_BODY * static_cast<double>(inGrid) + FEWEST_CELLS;
    double columns = std::floor((double{x1} - x0) / size) + 1;
    double rows = std::floor((double{y1} - y0) / size) + 1;
    while (columns * rows > cap) {
        size *= std::max(1.25, std::sqrt(columns * rows / cap));
        columns = std::floor((double{x1} - x0) / size) + 1;
        rows = std::floor((double{y1} - y0) / size) + 1;
    }
    originX_ = x0;
    originY_ = y0;
    cellSize_ = size;
    inverse_ = static_cast<float>(1 / size);
    columns_ = static_cast<std::int32_t>(columns);
    rows_ = static_cast<std::int32_t>(rows);
    const std::int32_t width = columns_;
    // Past the grid a row and two cells that stay empty, so that the next column and
    // row of any cell may be named without a test; the last one stands in for a cell
    // that is not there.
    const std::int32_t cells = columns_ * rows_ + width + 2;
    emptyCell_ = cells - 1;
    if (lateHead_.size() < static_cast<std::size_t>(cells)) lateHead_.resize(static_cast<std::size_t>(cells), -1);

    // Count, sum up to where each cell ends, then fill from the back in reverse list
    // order: each cell's entries come in list order, and its end has moved to its start.
    // Each box covers one to four cells, counted without a branch. Locals, as stores
    // through the arrays could otherwise alias the members.
    cellStart_.assign(static_cast<std::size_t>(cells) + 1, 0);
    std::uint32_t* start = cellStart_.data();
    for (const std::uint32_t i : takers_) {
        Slot& slot = slots_[i];
        if (slot.place != IN_GRID) continue;
        cellsOf(slot);
        const std::int32_t right = slot.cx1 - slot.cx0, up = slot.cy1 - slot.cy0;
        if (right > 1 || up > 1) {  // only where rounding has the last word
            slot.place = EVERYWHERE;
            everywhere_.push_back({i, 0});
            continue;
        }
        const std::int32_t c = slot.cy0 * width + slot.cx0;
        start[c] += 1;
        start[c + 1] += right;
        start[c + width] += up;
        start[c + width + 1] += right & up;
    }
    for (std::int32_t c = 1; c < cells; ++c) start[c] += start[c - 1];
    start[cells] = start[cells - 1];
    const std::uint32_t spare = start[cells];
    cellEntries_.resize(spare + 1);
    CellEntry* entries = cellEntries_.data();
    for (auto t = takers_.rbegin(); t != takers_.rend(); ++t) {
        const Slot& slot = slots_[*t];
        if (slot.place != IN_GRID) continue;
        const CellEntry entry{*t, slot.box};
        const std::uint32_t right = static_cast<std::uint32_t>(slot.cx1 - slot.cx0);
        const std::uint32_t up = static_cast<std::uint32_t>(slot.cy1 - slot.cy0);
        const std::int32_t c = slot.cy0 * width + slot.cx0;
        entries[--start[c]] = entry;
        start[c + 1] -= right;
        entries[right ? start[c + 1] : spare] = entry;
        start[c + width] -= up;
        entries[up ? start[c + width] : spare] = entry;
        start[c + width + 1] -= right & up;
        entries[right & up ? start[c + width + 1] : spare] = entry;
    }
    marks_.assign((n + 63) / 64, 0);
}

void BroadPhase::place(std::uint32_t i, const CObject& body) {
    Slot& slot = slots_[i];
    if (slot.version == 0 && slot.place == IN_GRID) {
        // Its entries from the build no longer count: an empty box meets nothing.
        for (std::int32_t cy = slot.cy0; cy <= slot.cy1; ++cy) {
            for (std::int32_t cx = slot.cx0; cx <= slot.cx1; ++cx) {
                const std::int32_t c = cy * columns_ + cx;
                CellEntry* begin = cellEntries_.data() + cellStart_[c];
                CellEntry* end = cellEntries_.data() + cellStart_[c + 1];
                CellEntry* entry = std::lower_bound(begin, end, i, [](const CellEntry& a, std::uint32_t b) {
                    return a.body < b;
                });
                assert(entry != end && entry->body == i);
                entry->box = Box{INFINITY, INFINITY, -INFINITY, -INFINITY};
            }
        }
    }
    ++slot.version;  // late placings and everywhere entries of older versions no longer count
    bool fits = boxOf(body, slot.box);
    if (fits) {
        cellsOf(slot);
        fits = slot.cx1 - slot.cx0 < WIDEST_LATE_CELLS && slot.cy1 - slot.cy0 < WIDEST_LATE_CELLS;
    }
    if (!fits) {
        slot.place = EVERYWHERE;
        everywhere_.push_back({i, slot.version});
        return;
    }
    slot.place = IN_GRID;
    for (std::int32_t cy = slot.cy0; cy <= slot.cy1; ++cy) {
        for (std::int32_t cx = slot.cx0; cx <= slot.cx1; ++cx) {
            const std::int32_t c = cy * columns_ + cx;
            late_.push_back({i, slot.version, lateHead_[c], c});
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
        takers_.push_back(static_cast<std::uint32_t>(i));
        place(static_cast<std::uint32_t>(i), *objects[i]);
        any = true;
    }
    return any;
}

void BroadPhase::look(std::int32_t c, const Box& box, std::uint32_t after) {
    // Marks in a bit per list index, read back in list order: a body that shares several
    // cells with the one walked is marked several times, which costs less than asking.
    std::uint64_t* marks = marks_.data();
    std::uint32_t highest = highest_;
    const CellEntry* begin = cellEntries_.data() + cellStart_[c];
    const CellEntry* entry = cellEntries_.data() + cellStart_[c + 1];
    // The entries run in list order: from the last back to the first at or before after.
    while (entry != begin) {
        --entry;
        if (entry->body <= after) break;
        const bool hit = box.meets(entry->box);
        marks[entry->body >> 6] |= std::uint64_t{hit} << (entry->body & 63);
        highest = hit && entry->body > highest ? entry->body : highest;
    }
    if (!late_.empty()) {
        for (std::int32_t p = lateHead_[c]; p >= 0; p = late_[p].next) {
            const LatePlacing& late = late_[p];
            const Slot& other = slots_[late.body];
            const bool hit = late.body > after && other.version == late.version && box.meets(other.box);
            marks[late.body >> 6] |= std::uint64_t{hit} << (late.body & 63);
            highest = hit && late.body > highest ? late.body : highest;
        }
    }
    highest_ = highest;
}

void BroadPhase::gather(std::uint32_t e, std::uint32_t after) {
    candidates_.clear();
    const Slot& me = slots_[e];
    if (me.place == EVERYWHERE) {
        for (auto t = std::upper_bound(takers_.begin(), takers_.end(), after); t != takers_.end(); ++t) {
            candidates_.push_back(*t);
        }
        return;
    }
    highest_ = after;
    const Box box = me.box;
    const std::int32_t width = columns_;
    if (me.cx1 - me.cx0 <= 1 && me.cy1 - me.cy0 <= 1) {
        // Every box the grid was built with: always four looks, the missing cells empty.
        const std::int32_t c = me.cy0 * width + me.cx0;
        const bool right = me.cx1 > me.cx0, up = me.cy1 > me.cy0;
        look(c, box, after);
        look(right ? c + 1 : emptyCell_, box, after);
        look(up ? c + width : emptyCell_, box, after);
        look(right && up ? c + width + 1 : emptyCell_, box, after);
    } else {
        const std::int32_t cx0 = me.cx0, cx1 = me.cx1, cy0 = me.cy0, cy1 = me.cy1;
        for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
            for (std::int32_t cx = cx0; cx <= cx1; ++cx) look(cy * width + cx, box, after);
        }
    }
    for (const Everywhere& entry : everywhere_) {
        const bool hit = entry.body > after && slots_[entry.body].version == entry.version;
        marks_[entry.body >> 6] |= std::uint64_t{hit} << (entry.body & 63);
        highest_ = hit && entry.body > highest_ ? entry.body : highest_;
    }
    if (highest_ == after) return;
    for (std::uint32_t w = (after + 1) >> 6; w <= highest_ >> 6; ++w) {
        std::uint64_t bits = marks_[w];
        marks_[w] = 0;
        while (bits != 0) {
            candidates_.push_back(w * 64 + static_cast<std::uint32_t>(__builtin_ctzll(bits)));
            bits &= bits - 1;
        }
    }
}
