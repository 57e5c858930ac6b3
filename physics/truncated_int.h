#pragma once
// Doubles to ints as a cast truncates them, defined for every double: a cast of a value
// out of int's range, or of one that is not a number, is undefined behaviour.

#include <climits>

/// v truncated towards zero, as static_cast<int> does wherever that is defined, held to
/// [lo, hi] (lo <= 0 <= hi); a value that is not a number gives 0.
inline int truncatedInt(double v, int lo, int hi) {
    if (v != v) return 0;
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

/// v truncated towards zero and held to int's range; a value that is not a number gives 0.
inline int truncatedInt(double v) { return truncatedInt(v, INT_MIN, INT_MAX); }
