#include "world/broad_phase_grid.h"

#include "physics/wide_code.h"

// The grid's plan and its float test of every pair, four bodies at a time or, where the
// processor has AVX, eight.

namespace {

// What a run of bodies to test costs to start, and each body in it, in about the same
// units: they choose the shape of the grid.
constexpr double RUN_COST = 8;
constexpr double BODY_COST = 1;
// At most this many cells for each body in the grid, and a few for a small world.
constexpr double CELLS_PER_BODY = 2;
constexpr double FEWEST_CELLS = 16;

/// The grid's pairs, each once: a body meets those after it in its own row of cells and
/// those in the rows below, within the reach. probe(p) makes a body ready for testing,
/// scan(probe, begin, end, out) tests a run. Inlined into gridPairsNarrow() and
/// gridPairsWide(), the second built for a processor with AVX.
///
/// One loop over the bodies in grid order, each with its cell from cell[]: a loop over
/// the cells and then over each cell's few bodies would end at places the processor
/// cannot guess.
template <class Probe, class Scan, class Found>
[[gnu::always_inline]] inline void gridPairs(const NearSet& grid, const std::uint32_t* start,
                                             const std::uint32_t* cell, std::int64_t columns, std::int64_t rows,
                                             std::int64_t kx, std::int64_t ky, std::int32_t* near, Probe&& probe,
                                             Scan&& scan, Found&& found) {
    const std::uint32_t n = start[columns * rows];
    if (rows == 1) {
        // One row: the run from each body to the end of the last column within reach.
        for (std::uint32_t at = 0; at < n; ++at) {
            const std::uint32_t end = start[std::min(std::int64_t{cell[at]} + kx, columns - 1) + 1];
            const std::size_t count = scan(probe(grid.point(at)), at + 1, end, near);
            if (count != 0) found(at, count);
        }
        return;
    }
    // The row of the body at hand, followed as the cells grow: once a row at most.
    std::int64_t cy = 0, rowStart = 0;
    for (std::uint32_t at = 0; at < n; ++at) {
        const std::int64_t c = cell[at];
        while (c >= rowStart + columns) {
            ++cy;
            rowStart += columns;
        }
        const std::int64_t cx = c - rowStart;
        const std::int64_t bottom = std::min(cy + ky, rows - 1);
        const std::int64_t left = std::max<std::int64_t>(cx - kx, 0);
        const std::int64_t right = std::min(cx + kx, columns - 1);
        // The rest of its own row, then one run in each row below.
        const auto ready = probe(grid.point(at));
        std::size_t count = scan(ready, at + 1, start[rowStart + right + 1], near);
        const std::uint32_t* row = start + rowStart + columns;
        for (std::int64_t r = cy + 1; r <= bottom; ++r, row += columns) {
            count += scan(ready, row[left], row[right + 1], near + count);
        }
        if (count != 0) found(at, count);
    }
}

/// What findGridPairs() is given, for the two builds of its loop.
struct PairScan {
    const NearSet& grid;
    const std::uint32_t* start;
    const std::uint32_t* cell;
    const GridShape& shape;
    std::int64_t kx, ky;
    std::int32_t* near;
    std::vector<std::uint64_t>& pairs;

    /// The grid body at `at` with each of the count slots its scans found.
    void note(std::uint32_t at, std::size_t count) const {
        const std::uint64_t q = static_cast<std::uint64_t>(grid.slot(at)) << 32;
        for (std::size_t i = 0; i < count; ++i) pairs.push_back(q | static_cast<std::uint32_t>(near[i]));
    }
};

void gridPairsNarrow(const PairScan& a) {
    gridPairs(
        a.grid, a.start, a.cell, a.shape.columns, a.shape.rows, a.kx, a.ky, a.near,
        [](const NearPoint& p) { return p; },
        [&a](const NearPoint& p, std::size_t b, std::size_t e, std::int32_t* out) { return a.grid.scan(p, b, e, out); },
        [&a](std::uint32_t at, std::size_t count) { a.note(at, count); });
}

GridBounds boundsNarrow(const NearSet& set) {
    GridBounds bounds;
    for (std::size_t i = 0; i < set.size(); ++i) bounds.add(set.point(i));
    return bounds;
}

void cellsNarrow(const NearSet& set, const GridShape& shape, std::uint32_t* cells) {
    for (std::size_t i = 0; i < set.size(); ++i) cells[i] = shape.cellOf(set.point(i));
}

#if defined(NEAR_WIDE)
// Both eight at a time, as the narrow ones do them one by one: min, max and sum are
// taken lane by lane and then across, and a cell with the same float operations, held
// and cut as GridShape does, so that each body lands where cellOf() puts it.
[[gnu::target("avx")]] GridBounds boundsWide(const NearSet& set) {
    const std::size_t n = set.size();
    const NearSet::Lanes lanes = set.lanes();
    __m256 x0 = _mm256_set1_ps(INFINITY), y0 = x0, x1 = _mm256_set1_ps(-INFINITY), y1 = x1;
    __m256 sum = _mm256_setzero_ps(), biggest = sum;
    std::size_t i = 0;
    for (; i + NearSet::WIDE_LANES <= n; i += NearSet::WIDE_LANES) {
        const __m256 x = _mm256_loadu_ps(lanes.x + i), y = _mm256_loadu_ps(lanes.y + i);
        const __m256 e = _mm256_loadu_ps(lanes.extent + i);
        x0 = _mm256_min_ps(x0, x);
        x1 = _mm256_max_ps(x1, x);
        y0 = _mm256_min_ps(y0, y);
        y1 = _mm256_max_ps(y1, y);
        sum = _mm256_add_ps(sum, e);
        biggest = _mm256_max_ps(biggest, e);
    }
    alignas(32) float v[6][NearSet::WIDE_LANES];
    _mm256_store_ps(v[0], x0);
    _mm256_store_ps(v[1], y0);
    _mm256_store_ps(v[2], x1);
    _mm256_store_ps(v[3], y1);
    _mm256_store_ps(v[4], sum);
    _mm256_store_ps(v[5], biggest);
    GridBounds bounds;
    for (std::size_t k = 0; k < NearSet::WIDE_LANES; ++k) {
        bounds.x0 = std::min(bounds.x0, v[0][k]);
        bounds.y0 = std::min(bounds.y0, v[1][k]);
        bounds.x1 = std::max(bounds.x1, v[2][k]);
        bounds.y1 = std::max(bounds.y1, v[3][k]);
        bounds.sum += v[4][k];
        bounds.biggest = std::max(bounds.biggest, v[5][k]);
    }
    bounds.count = static_cast<std::uint32_t>(i);
    for (; i < n; ++i) bounds.add(set.point(i));
    return bounds;
}

[[gnu::target("avx")]] void cellsWide(const NearSet& set, const GridShape& shape, std::uint32_t* cells) {
    const std::size_t n = set.size();
    const NearSet::Lanes lanes = set.lanes();
    const __m256 cornerX = _mm256_set1_ps(shape.cornerX), cornerY = _mm256_set1_ps(shape.cornerY);
    const __m256 perX = _mm256_set1_ps(shape.columnsPerUnitF), perY = _mm256_set1_ps(shape.rowsPerUnitF);
    const __m256 lastX = _mm256_set1_ps(shape.lastColumnF), lastY = _mm256_set1_ps(shape.lastRowF);
    const __m256 zero = _mm256_setzero_ps();
    const __m128i columns = _mm_set1_epi32(static_cast<std::int32_t>(shape.columns));
    std::size_t i = 0;
    for (; i + NearSet::WIDE_LANES <= n; i += NearSet::WIDE_LANES) {
        const __m256 cx = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(lanes.x + i), cornerX), perX), zero), lastX);
        const __m256 cy = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(lanes.y + i), cornerY), perY), zero), lastY);
        const __m256i column = _mm256_cvttps_epi32(cx), row = _mm256_cvttps_epi32(cy);
        const __m128i low = _mm_add_epi32(_mm_mullo_epi32(_mm256_castsi256_si128(row), columns), _mm256_castsi256_si128(column));
        const __m128i high = _mm_add_epi32(_mm_mullo_epi32(_mm256_extractf128_si256(row, 1), columns),
                                           _mm256_extractf128_si256(column, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i + 4), high);
    }
    for (; i < n; ++i) cells[i] = shape.cellOf(set.point(i));
}

struct WideScan {
    const NearSet& set;
    [[gnu::target("avx")]] std::size_t operator()(const NearPoint& p, std::size_t begin, std::size_t end,
                                                  std::int32_t* out) const {
        return (*this)(NearSet::probeWide(p), begin, end, out);
    }
    [[gnu::target("avx")]] std::size_t operator()(const NearSet::WideProbe& probe, std::size_t begin, std::size_t end,
                                                  std::int32_t* out) const {
        if (end - begin <= NearSet::SHORT_RUN) return set.scanWideShort(probe, begin, end, out);
        return set.scanWide(probe, begin, end, out);
    }
};

struct MakeWideProbe {
    [[gnu::target("avx")]] NearSet::WideProbe operator()(const NearPoint& p) const { return NearSet::probeWide(p); }
};

// Flattened, so that the scans are inlined into code built for AVX.
[[gnu::flatten, gnu::target("avx")]] void gridPairsWide(const PairScan& a) {
    gridPairs(a.grid, a.start, a.cell, a.shape.columns, a.shape.rows, a.kx, a.ky, a.near, MakeWideProbe{},
              WideScan{a.grid}, [&a](std::uint32_t at, std::size_t count) { a.note(at, count); });
}

// Asked once; the processor's features are read first, as this may run before any
// other start-up code. VORLANTH_CPU=baseline keeps to the four-wide scan.
const bool WIDE = (__builtin_cpu_init(), __builtin_cpu_supports("avx")) && wideCodeAllowed();
#endif

}  // namespace


GridShape planGrid(const GridBounds& bounds) {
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
    shape.lastColumnF = static_cast<float>(shape.columns - 1);
    shape.lastRowF = static_cast<float>(shape.rows - 1);
    return shape;
}

GridBounds boundsOf(const NearSet& set) {
#if defined(NEAR_WIDE)
    if (WIDE) return boundsWide(set);
#endif
    return boundsNarrow(set);
}

void cellsOf(const NearSet& set, const GridShape& shape, std::uint32_t* cells) {
#if defined(NEAR_WIDE)
    if (WIDE) {
        cellsWide(set, shape, cells);
        return;
    }
#endif
    cellsNarrow(set, shape, cells);
}

void findGridPairs(const NearSet& grid, const std::uint32_t* cellStart, const std::uint32_t* cellOfEntry,
                   const GridShape& shape, std::int64_t reachColumns, std::int64_t reachRows, std::int32_t* near,
                   std::vector<std::uint64_t>& pairs) {
    const PairScan scan{grid, cellStart, cellOfEntry, shape, reachColumns, reachRows, near, pairs};
#if defined(NEAR_WIDE)
    if (WIDE) {
        gridPairsWide(scan);
        return;
    }
#endif
    gridPairsNarrow(scan);
}

std::size_t scanNear(const NearSet& set, const NearPoint& p, std::size_t begin, std::size_t end, std::int32_t* out) {
#if defined(NEAR_WIDE)
    if (WIDE) return WideScan{set}(p, begin, end, out);
#endif
    return set.scan(p, begin, end, out);
}
