/*
 * Builds the sine and arc tangent tables from MPFR results split into three doubles: entries keep
 * the first two, while the four-part cut of pi/512 draws on all three.
 */
#include "physics/trig_tables.h"

#include <cmath>

#include "physics/trig_exact.h"

namespace {

/// v cut to its leading 35 bits.
double leading35(double v) {
    int e;
    // For nonzero v, |m| is in [0.5, 1), so scaling by 2^35 puts exactly 35 bits before the point
    // for trunc to keep.
    const double m = std::frexp(v, &e);
    return std::ldexp(std::trunc(std::ldexp(m, 35)), e - 35);
}

}  // namespace

SinTable makeSinTable() {
    SinTable t{};
    for (int n = 0; n <= QUARTER_STEPS; ++n) {
        const ExactParts p = sinOfPiTimes(n, 2 * QUARTER_STEPS);
        const DoubleDouble halves = splitHalves(p.hi);
        t.s[n] = {p.hi, p.mid, halves.hi, halves.lo};
    }
    // Cut from pi/512 in three doubles; each rest is exact as a double-double.
    const ExactParts step = piTimes(1, 2 * QUARTER_STEPS);
    t.step1 = leading35(step.hi);
    DoubleDouble rest = twoSum(step.hi - t.step1, step.mid);
    t.step2 = leading35(rest.hi);
    rest = twoSum(rest.hi - t.step2, rest.lo);
    t.step3 = leading35(rest.hi);
    // The last part takes all that remains, rounded to one double, and is not held to 35 bits.
    t.step4 = ((rest.hi - t.step3) + rest.lo) + step.lo;
    t.stepsPerRadian = 1 / step.hi;
    return t;
}

AtanTable makeAtanTable() {
    AtanTable t{};
    for (int j = 0; j <= ATAN_STEPS; ++j) {
        const ExactParts p = atanParts(j / double{ATAN_STEPS});
        t.a[j] = {p.hi, p.mid};
    }
    const ExactParts h = piTimes(1, 2), p = piTimes(1, 1);
    const DoubleDouble halfPi{h.hi, h.mid}, pi{p.hi, p.mid};
    // With y = 2, x = -1 the index is 1 + 2 = 3, giving pi/2 + atan(1/2).
    const DoubleDouble offsets[4] = {{0, 0}, halfPi, pi, halfPi};
    const double signs[4] = {1, -1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        t.offset[i] = offsets[i];
        t.offsetSign[i] = signs[i];
    }
    return t;
}
