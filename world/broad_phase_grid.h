#pragma once
// The broad phase's grid: where it lies and how it is cut, the cell that holds a point,
// and the float test of every pair of bodies sorted into its cells. It knows nothing of
// objects or of the contact pass: it is handed the copies and hands back pairs.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/near_set.h"

/// Added to the largest distance at which two bodies may pass the float test, world
/// units: more than its rounding and the cells' own.
constexpr double CELL_SLACK = 1;

/// What a grid is made from: the number of bodies, their extents and the bounds of
/// their centres.
struct GridBounds {
    std::uint32_t count = 0;
    float sum = 0;  ///< enough for a mean that only draws a line
    float biggest = 0;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(const NearPoint& p) {
        ++count;
        sum += p.extent;
        biggest = std::max(biggest, p.extent);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

/// Where a grid lies and how it is cut.
struct GridShape {
    double columnsPerUnit = 1, rowsPerUnit = 1;  ///< 1 / cell size; rows: 0 for a single row
    std::int64_t columns = 0, rows = 1;          ///< no columns: not planned
    // The same in floats, for placing the copies.
    float cornerX = 0, cornerY = 0;  ///< world units
    float columnsPerUnitF = 1, rowsPerUnitF = 1;
    float lastColumnF = 0, lastRowF = 0;

    std::size_t cells() const { return static_cast<std::size_t>(columns * rows); }
    /// Grid column of x and row of y, held to the grid: a body outside it is kept in the
    /// nearest cell, which never brings two bodies further apart in cells. In floats, as
    /// the copies are, held to the grid before they are cut to whole cells; the rounding
    /// moves a body by far less than a cell's spare room. cellsOf() places many bodies
    /// by exactly these operations.
    std::int64_t columnOf(float x) const {
        return static_cast<std::int32_t>(std::min(std::max((x - cornerX) * columnsPerUnitF, 0.0f), lastColumnF));
    }
    std::int64_t rowOf(float y) const {
        return static_cast<std::int32_t>(std::min(std::max((y - cornerY) * rowsPerUnitF, 0.0f), lastRowF));
    }
    /// The cell of p.
    std::uint32_t cellOf(const NearPoint& p) const {
        return static_cast<std::uint32_t>(rowOf(p.y) * columns + columnOf(p.x));
    }
};

/// The bounds of the bodies of set.
GridBounds boundsOf(const NearSet& set);

/// The cell of each body of set, as GridShape::cellOf() gives it, into cells.
void cellsOf(const NearSet& set, const GridShape& shape, std::uint32_t* cells);

/// A grid for bodies within bounds: cells as small as the bodies' reach allows, and
/// not many more of them than bodies.
GridShape planGrid(const GridBounds& bounds);

/// The bodies of grid, sorted by cell (cell c's from cellStart[c] to cellStart[c + 1],
/// and the body at i in cell cellOfEntry[i]), that may touch within the frame, each
/// pair once: a body with those after it in its own row of cells and those in the rows
/// below, within reachColumns and reachRows cells. Appended to pairs as slot << 32 |
/// slot; near needs room for grid.size() slots.
void findGridPairs(const NearSet& grid, const std::uint32_t* cellStart, const std::uint32_t* cellOfEntry,
                   const GridShape& shape, std::int64_t reachColumns, std::int64_t reachRows, std::int32_t* near,
                   std::vector<std::uint64_t>& pairs);

/// set.scan(), eight at a time where the processor has AVX.
std::size_t scanNear(const NearSet& set, const NearPoint& p, std::size_t begin, std::size_t end, std::int32_t* out);
