#pragma once
// Sums and products kept exactly as two doubles, from IEEE basic operations alone: the
// steps the rounded sine, cosine and arc tangent build on. They are exact only where
// each operation rounds once to a double, as written: no fused multiply-add
// (-ffp-contract=off) and no wider registers.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

static_assert(FLT_EVAL_METHOD == 0, "doubles must be rounded to double at every operation");
static_assert(DBL_MANT_DIG == 53, "doubles must be IEEE-754 binary64");

/// A value held as hi + lo, with lo far below hi.
struct DoubleDouble {
    double hi, lo;
};

/// a + b exactly, for any a and b (short of overflow).
inline DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

/// a + b exactly, where |a| >= |b| or a is 0.
inline DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

/// a cut into two halves of 26 bits each, whose products are exact (|a| < 2^995).
inline DoubleDouble splitHalves(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

/// a * b exactly, where the product and its rest neither overflow nor underflow.
inline DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble x = splitHalves(a), y = splitHalves(b);
    const double e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
    return {p, e};
}

/// a * b exactly, as twoProduct, with a's halves given.
inline DoubleDouble twoProductSplit(double a, DoubleDouble aHalves, double b) {
    const double p = a * b;
    const DoubleDouble y = splitHalves(b);
    const double e = ((aHalves.hi * y.hi - p) + aHalves.hi * y.lo + aHalves.lo * y.hi) + aHalves.lo * y.lo;
    return {p, e};
}

/// True when every value within bound of hi + lo rounds to the nearest double hi. hi
/// must be a normal double above 2^-1000 in size. Rounding is monotone and half the gap
/// below |hi| is a double, so the one rounded sum can only say yes where the exact one
/// would; the gap below |hi| is never wider than the one above.
inline bool roundsTo(double hi, double lo, double bound) {
    const double a = std::fabs(hi);
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    bits -= 1;
    double below;
    std::memcpy(&below, &bits, sizeof below);
    return std::fabs(lo) + bound < (a - below) * 0.5;
}
