#include "world/broad_phase.h"

// The broad phase's grid: its plan, its counting sort, and the first look at every pair
// of its bodies.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// What a run of bodies to test costs to start, and each body in it, in about the same
// units: they choose the shape of the grid.
constexpr double RUN_COST = 8;
constexpr double BODY_COST = 1;
// At most this many cells for each body in the grid, and a few for a small world.
constexpr double CELLS_PER_BODY = 2;
constexpr double FEWEST_CELLS = 16;

/// The grid's pairs, each once: a body meets those after it in its own row of cells and
/// those in the rows below, within the reach; scan(p, begin, end, out) tests a run.
/// Inlined into findAll() twice, once built for a processor with AVX.
template <class Scan, class Found>
[[gnu::always_inline]] inline void gridPairs(const NearSet& grid, const std::uint32_t* start, std::int64_t columns,
                                             std::int64_t rows, std::int64_t kx, std::int64_t ky,
                                             std::int32_t* near, Scan&& scan, Found&& found) {
    if (rows == 1) {
        // One row: the run from each body to the end of the last column within reach.
        for (std::int64_t cx = 0; cx < columns; ++cx) {
            const std::uint32_t end = start[std::min(cx + kx, columns - 1) + 1];
            for (std::uint32_t at = start[cx]; at < start[cx + 1]; ++at) {
                const std::size_t count = scan(grid.point(at), at + 1, end, near);
                if (count != 0) found(at, count);
            }
        }
        return;
    }
    for (std::int64_t cy = 0; cy < rows; ++cy) {
        const std::int64_t bottom = std::min(cy + ky, rows - 1);
        for (std::int64_t cx = 0; cx < columns; ++cx) {
            const std::int64_t c = cy * columns + cx;
            if (start[c] == start[c + 1]) continue;
            const std::int64_t left = std::max<std::int64_t>(cx - kx, 0);
            const std::int64_t right = std::min(cx + kx, columns - 1);
            for (std::uint32_t at = start[c]; at < start[c + 1]; ++at) {
                const NearPoint p = grid.point(at);
                std::size_t count = scan(p, at + 1, start[cy * columns + right + 1], near);
                for (std::int64_t r = cy + 1; r <= bottom; ++r) {
                    count += scan(p, start[r * columns + left], start[r * columns + right + 1], near + count);
                }
                if (count != 0) found(at, count);
            }
        }
    }
}

}  // namespace

void BroadPhase::start() {
    slots_.resize(count_);
    if (!counting_) firstGrid();
    biggestInGrid_ = bounds_.biggest;
    const double reach = 2.0 * bounds_.biggest + NEAR_MARGIN + CELL_SLACK;
    reachColumns_ = static_cast<std::int64_t>(std::ceil(reach * shape_.columnsPerUnit));
    reachRows_ = static_cast<std::int64_t>(std::ceil(reach * shape_.rowsPerUnit));
    fillGrid();
    findAll();
    std::sort(found_.begin(), found_.end(), [](const Contact& a, const Contact& b) { return a.key() < b.key(); });
    // The next pass's grid and its line between big bodies and the others, from this
    // pass's bodies: they move little from frame to frame.
    planned_ = planShape(bounds_);
    plannedFor_ = objects_->size();
    bigCut_ = static_cast<float>(BIG_OF_MEAN * (bounds_.count ? bounds_.sum / bounds_.count : INFINITY));
    inPass_ = true;
}

void BroadPhase::firstGrid() {
    // A body far bigger than the mean would make every cell crowded: those stand aside,
    // and the grid is made for the others.
    const float cut = static_cast<float>(BIG_OF_MEAN * (bounds_.count ? bounds_.sum / bounds_.count : 0));
    if (bounds_.biggest > cut) {
        bounds_ = GridBounds{};
        for (std::size_t s = 0; s < slots_.size(); ++s) {
            Slot& slot = slots_[s];
            if (slot.place != GRID) continue;
            if (slot.point.extent > cut) {
                slot.place = BIG;
                slot.at = static_cast<std::uint32_t>(big_.append(slot.point, static_cast<std::int32_t>(s)));
            } else {
                bounds_.add(slot.point);
            }
        }
    }
    useShape(planShape(bounds_));
    for (Slot& slot : slots_) {
        if (slot.place != GRID) continue;
        slot.at = cellIndexOf(slot.point);
        ++cellStart_[slot.at + 1];
    }
}

BroadPhase::GridShape BroadPhase::planShape(const GridBounds& bounds) {
    const std::uint32_t inGrid = bounds.count;
    float x0 = bounds.x0, y0 = bounds.y0, x1 = bounds.x1, y1 = bounds.y1;
    if (inGrid == 0) x0 = y0 = x1 = y1 = 0;
    // The largest distance at which two grid bodies may pass the float test, and columns
    // a quarter of that wide. Where the bodies are few for the area, one row costs least
    // (one run of bodies to test for each); where they are many, rows as high as that
    // distance (two shorter runs: the body's own row and the next).
    const double reach = 2.0 * bounds.biggest + NEAR_MARGIN + CELL_SLACK;
    const double width = std::max(double{x1} - x0, reach), height = std::max(double{y1} - y0, reach);
    const double alongRow = RUN_COST + BODY_COST * inGrid * reach / width;
    const double inRows = 2 * RUN_COST + BODY_COST * inGrid * 3 * reach * reach / (width * height);
    const bool oneRow = alongRow <= inRows;
    // A sixteenth more, so that the next pass's bodies, a little bigger or faster, still
    // reach no further than the four columns and the one row.
    double columnWidth = reach / 4 * (1 + 1.0 / 16);
    double rowHeight = oneRow ? INFINITY : reach * (1 + 1.0 / 16);
    // Past the cap, bodies far apart would make mostly empty cells, and the cells grow.
    const double cap = CELLS_PER_BODY * inGrid + FEWEST_CELLS;
    double columns = std::floor((double{x1} - x0) / columnWidth) + 1;
    double rows = oneRow ? 1 : std::floor((double{y1} - y0) / rowHeight) + 1;
    while (columns * rows > cap) {
        const double grow = std::max(1.25, std::sqrt(columns * rows / cap));
        columnWidth *= grow;
        rowHeight *= grow;
        columns = std::floor((double{x1} - x0) / columnWidth) + 1;
        rows = oneRow ? 1 : std::floor((double{y1} - y0) / rowHeight) + 1;
    }
    GridShape shape;
    shape.columnsPerUnit = 1 / columnWidth;
    shape.rowsPerUnit = 1 / rowHeight;  // 0 for one row
    shape.columns = static_cast<std::int64_t>(columns);
    shape.rows = static_cast<std::int64_t>(rows);
    shape.cornerX = x0;
    shape.cornerY = y0;
    shape.columnsPerUnitF = static_cast<float>(shape.columnsPerUnit);
    shape.rowsPerUnitF = static_cast<float>(shape.rowsPerUnit);
    shape.lastColumn = static_cast<std::int32_t>(shape.columns - 1);
    shape.lastRow = static_cast<std::int32_t>(shape.rows - 1);
    return shape;
}

void BroadPhase::useShape(const GridShape& shape) {
    shape_ = shape;
    cellStart_.assign(static_cast<std::size_t>(shape.columns * shape.rows) + 1, 0);
}

void BroadPhase::fillGrid() {
    // Counting sort by cell, the counts made: sum up to where each cell ends, fill with
    // the starts as cursors, and the cursors end where the next cell starts.
    const std::size_t cells = static_cast<std::size_t>(shape_.columns * shape_.rows);
    std::uint32_t* start = cellStart_.data();
    for (std::size_t c = 1; c <= cells; ++c) start[c] += start[c - 1];
    grid_.resize(bounds_.count);
    const NearSet::Arrays arrays = grid_.arrays();
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        Slot& slot = slots_[s];
        if (slot.place != GRID) continue;
        slot.at = start[slot.at]++;
        arrays.set(slot.at, slot.point, static_cast<std::int32_t>(s));
    }
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
}

void BroadPhase::considerFound(std::uint32_t at, std::size_t count) {
    const std::uint32_t q = static_cast<std::uint32_t>(grid_.slot(at));
    for (std::size_t i = 0; i < count; ++i) consider(q, static_cast<std::uint32_t>(near_[i]));
}

void BroadPhase::gridPairsNarrow() {
    gridPairs(
        grid_, cellStart_.data(), shape_.columns, shape_.rows, reachColumns_, reachRows_, near_.data(),
        [this](const NearPoint& p, std::size_t b, std::size_t e, std::int32_t* out) { return grid_.scan(p, b, e, out); },
        [this](std::uint32_t at, std::size_t count) { considerFound(at, count); });
}

#if defined(NEAR_WIDE)
namespace {
struct WideScan {
    const NearSet& set;
    [[gnu::target("avx")]] std::size_t operator()(const NearPoint& p, std::size_t begin, std::size_t end,
                                                  std::int32_t* out) const {
        return set.scanWide(p, begin, end, out);
    }
};
}  // namespace

// Flattened, so that the scans are inlined into code built for AVX.
[[gnu::flatten, gnu::target("avx")]] void BroadPhase::gridPairsWide() {
    gridPairs(grid_, cellStart_.data(), shape_.columns, shape_.rows, reachColumns_, reachRows_, near_.data(), WideScan{grid_},
              [this](std::uint32_t at, std::size_t count) { considerFound(at, count); });
}
#endif

#if defined(NEAR_WIDE)
namespace {
// Asked once; the processor's features are read first, as this may run before any
// other start-up code.
const bool WIDE = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
}

[[gnu::target("avx")]] std::size_t BroadPhase::scanWide(const NearSet& set, const NearPoint& p, std::size_t begin,
                                                       std::size_t end) {
    return set.scanWide(p, begin, end, near_.data());
}
#endif

std::size_t BroadPhase::scanRun(const NearSet& set, const NearPoint& p, std::size_t begin, std::size_t end) {
#if defined(NEAR_WIDE)
    if (WIDE) return scanWide(set, p, begin, end);
#endif
    return set.scan(p, begin, end, near_.data());
}

void BroadPhase::findAll() {
    if (near_.size() < slots_.size()) near_.resize(slots_.size());
    std::int32_t* const near = near_.data();
#if defined(NEAR_WIDE)
    if (WIDE) {
        gridPairsWide();
    } else {
        gridPairsNarrow();
    }
#else
    gridPairsNarrow();
#endif
    for (std::size_t b = 0; b < big_.size(); ++b) {
        const std::uint32_t q = static_cast<std::uint32_t>(big_.slot(b));
        std::size_t count = grid_.scan(slots_[q].point, 0, grid_.size(), near);
        count += big_.scan(slots_[q].point, b + 1, big_.size(), near + count);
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
