#pragma once
// sin, cos and atan2 as the game computes them: the nearest double to the exact value,
// which is one and the same number on every IEEE-754 machine. The C library's functions
// differ between processors and library versions in the last bit, and one bit grows
// into a different match within a few thousand frames.

#include "physics/trig_exact.h"
#include "physics/trig_quick.h"

/// sin(x), cos(x) and atan2(y, x) rounded to nearest, with the special values of C's
/// functions; a NaN result is always the same quiet NaN.
inline double sinRounded(double x) {
    double out;
    return sinQuick(x, out) ? out : sinExact(x);
}

inline double cosRounded(double x) {
    double out;
    return cosQuick(x, out) ? out : cosExact(x);
}

/// sin(x) and cos(x) of one angle, as sinRounded and cosRounded, for less than the two.
struct SinCos {
    double sin, cos;
};

inline SinCos sinCosRounded(double x) {
    SinCos out;
    const unsigned decided = sinCosQuick(x, out.sin, out.cos);
    if (!(decided & SIN_DECIDED)) out.sin = sinExact(x);
    if (!(decided & COS_DECIDED)) out.cos = cosExact(x);
    return out;
}

inline double atan2Rounded(double y, double x) {
    double out;
    return atan2Quick(y, x, out) ? out : atan2Exact(y, x);
}
