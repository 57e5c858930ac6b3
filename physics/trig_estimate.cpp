#include "physics/trig_estimate.h"

#include <cmath>
#include <cstdint>

#include "physics/double_double.h"
#include "physics/trig_exact.h"

// Sine and cosine: x = k * pi/512 + r with |r| <= pi/1024, then
//   sin(x) = sin(A) cos(r) + cos(A) sin(r),   A = k * pi/512,
// with sin(A) and cos(A) from a table of a quarter turn in double-doubles and cos(r) - 1,
// sin(r) - r from their Taylor series. Arc tangent: q = min(|y|, |x|) / max(|y|, |x|)
// as a double-double, c = j/256 the nearest step to it, and
//   atan(q) = atan(c) + atan((q - c) / (1 + q c)),
// with atan(c) from a table and the second from its series, |t| <= 2^-9; then the
// octant's pi/2 - a, pi - a and the sign.
//
// Error (relative to the result, "u" = 2^-53): the tables and pi in three parts are
// good to about u^2. The reduction's r is within 2^-102 |r| + 2^-133 of the exact
// x - k pi/512 (for |x| <= 2^20: k < 2^28 and the third part of pi/512 is below 2^-114).
// The series' leading terms, r^2/2 and the products with the table, are exact
// double-doubles; what is left in plain doubles is below 2^-17.7 of the result (r^3/6
// where sin(A) = 0, and the cosine's r^4/24 elsewhere: below 2^-40), each good to a few
// u, and the series stop below 2^-90. That is about 2^-68 of the result; the sine and
// cosine claim 2^-62 + 2^-128 absolute. For the arc tangent, the quotient is good to
// 2^-105, the series' remainder t^3/3 is below 2^-28.6 |t| and computed to a few u,
// so about 2^-79 of |t|; the tables and the octant's sums add about u^2: it claims
// 2^-64.

namespace {

constexpr int QUARTER = 256;  // steps of pi/512 in a quarter turn
constexpr int ATAN_STEPS = 256;

struct SinTable {
    DoubleDouble s[QUARTER + 1];  // sin(n pi/512)
    // pi/512 in four parts: the first two of 35 bits, so that k times them is exact
    // for k < 2^18, and the third's product kept whole.
    double step1, step2, step3, step4;
    double stepsPerRadian;  // only picks the nearest step
};

/// v cut to its leading 35 bits.
double leading35(double v) {
    int e;
    const double m = std::frexp(v, &e);
    return std::ldexp(std::trunc(std::ldexp(m, 35)), e - 35);
}

SinTable makeSinTable() {
    SinTable t{};
    for (int n = 0; n <= QUARTER; ++n) {
        const ExactParts p = sinOfPiTimes(n, 2 * QUARTER);
        t.s[n] = {p.hi, p.mid};
    }
    // The parts are taken from pi/512 in 400 bits: each rest is exact in three doubles.
    const ExactParts step = piTimes(1, 2 * QUARTER);
    t.step1 = leading35(step.hi);
    const DoubleDouble rest1 = twoSum(step.hi - t.step1, step.mid);
    t.step2 = leading35(rest1.hi);
    const DoubleDouble rest2 = twoSum(rest1.hi - t.step2, rest1.lo);
    t.step3 = rest2.hi;
    t.step4 = rest2.lo + step.lo;
    t.stepsPerRadian = 1 / step.hi;
    return t;
}

const SinTable& sinTable() {
    static const SinTable table = makeSinTable();
    return table;
}

struct AtanTable {
    DoubleDouble a[ATAN_STEPS + 1];  // atan(j/256)
    DoubleDouble halfPi, pi;
};

AtanTable makeAtanTable() {
    AtanTable t{};
    for (int j = 0; j <= ATAN_STEPS; ++j) {
        const ExactParts p = atanParts(j / double{ATAN_STEPS});
        t.a[j] = {p.hi, p.mid};
    }
    const ExactParts h = piTimes(1, 2), p = piTimes(1, 1);
    t.halfPi = {h.hi, h.mid};
    t.pi = {p.hi, p.mid};
    return t;
}

const AtanTable& atanTable() {
    static const AtanTable table = makeAtanTable();
    return table;
}

constexpr double SIN_RELATIVE = 0x1p-65;
constexpr double SIN_ABSOLUTE = 0x1p-128;
constexpr double ATAN_RELATIVE = 0x1p-66;

/// sin(ax + shift quarter turns), ax in the estimate's range; negated where negate.
TrigEstimate sinShifted(double ax, int shift, bool negate) {
    const SinTable& t = sinTable();
    const std::int64_t k = static_cast<std::int64_t>(ax * t.stepsPerRadian + 0.5);
    const double kd = static_cast<double>(k);

    // r = ax - k (step1 + step2 + step3 + step4): k step1, k step2 and k step3 are
    // exact, and the large ones cancel exactly before the small ones are added.
    const double a = kd * t.step1, b = kd * t.step2;
    const DoubleDouble c = twoProduct(kd, t.step3);
    const double d = kd * t.step4;
    const DoubleDouble s = twoSum(ax, -a);
    const DoubleDouble v = twoSum(s.hi, -b);
    const DoubleDouble w = twoSum(v.hi, -c.hi);
    const double low = (((w.lo + v.lo) + s.lo) - c.lo) - d;
    const DoubleDouble r = twoSum(w.hi, low);

    const std::int64_t q = (k + shift * QUARTER) & (4 * QUARTER - 1);
    const int n = static_cast<int>(q & (QUARTER - 1));
    const int quadrant = static_cast<int>(q / QUARTER);
    DoubleDouble sa = (quadrant & 1) ? t.s[QUARTER - n] : t.s[n];
    DoubleDouble ca = (quadrant & 1) ? t.s[n] : t.s[QUARTER - n];
    if (quadrant >= 2) sa = {-sa.hi, -sa.lo};
    if (quadrant == 1 || quadrant == 2) ca = {-ca.hi, -ca.lo};

    // cos(r) - 1 and sin(r) - r from their series, in plain doubles: both are small
    // beside the result (r^2/2 is below 2^-17.7).
    const double z = r.hi * r.hi + 2 * r.hi * r.lo;
    const double cr = z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320))));
    const double sr = (r.hi * z) * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880))));

    // sin(A) + cos(A) r + sin(A) (cos r - 1) + cos(A) (sin r - r)
    const DoubleDouble p = twoProduct(ca.hi, r.hi);
    const double cross = ca.hi * r.lo + ca.lo * r.hi;
    const double small = (sa.hi * cr + sa.lo * cr) + ca.hi * sr;
    const DoubleDouble h = twoSum(sa.hi, p.hi);
    const double l = ((((h.lo + sa.lo) + p.lo) + cross) + small);
    const DoubleDouble result = fastTwoSum(h.hi, l);

    TrigEstimate e;
    e.hi = negate ? -result.hi : result.hi;
    e.lo = negate ? -result.lo : result.lo;
    e.bound = std::fabs(result.hi) * SIN_RELATIVE + SIN_ABSOLUTE;
    e.ready = std::fabs(result.hi) > 0x1p-1000;
    return e;
}

bool inSinRange(double ax) { return ax >= SIN_TINY && ax <= SIN_ESTIMATE_LIMIT; }

}  // namespace

TrigEstimate sinEstimate(double x) {
    const double ax = std::fabs(x);
    if (!inSinRange(ax)) return {};
    return sinShifted(ax, 0, x < 0);
}

TrigEstimate cosEstimate(double x) {
    const double ax = std::fabs(x);
    if (!inSinRange(ax)) return {};
    return sinShifted(ax, 1, false);
}

TrigEstimate atan2Estimate(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (!(ax >= 0x1p-300 && ax <= 0x1p300 && ay >= 0x1p-300 && ay <= 0x1p300)) return {};
    const AtanTable& t = atanTable();
    const bool swap = ay > ax;
    const double num = swap ? ax : ay, den = swap ? ay : ax;

    // q = num / den as a double-double: the rest of a rounded quotient is a double.
    const double qh = num / den;
    const DoubleDouble back = twoProduct(qh, den);
    const double ql = ((num - back.hi) - back.lo) / den;

    const int j = static_cast<int>(qh * ATAN_STEPS + 0.5);
    DoubleDouble tt{qh, ql};
    if (j > 0) {
        const double c = j / double{ATAN_STEPS};
        // t = (q - c) / (1 + q c) as a double-double.
        const DoubleDouble d = twoSum(qh, -c);
        const DoubleDouble numer = twoSum(d.hi, d.lo + ql);
        const DoubleDouble qc = twoProduct(qh, c);
        const DoubleDouble one = fastTwoSum(1.0, qc.hi);
        const DoubleDouble denom = fastTwoSum(one.hi, (one.lo + qc.lo) + ql * c);
        const double th = numer.hi / denom.hi;
        const DoubleDouble thd = twoProduct(th, denom.hi);
        const double rest = (((numer.hi - thd.hi) - thd.lo) + numer.lo) - th * denom.lo;
        tt = {th, rest / denom.hi};
    }
    const double z = tt.hi * tt.hi;
    const double series = (tt.hi * z) * (-1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9))));
    const DoubleDouble& base = t.a[j];
    const DoubleDouble h = twoSum(base.hi, tt.hi);
    DoubleDouble a = fastTwoSum(h.hi, ((h.lo + base.lo) + tt.lo) + series);

    if (swap) {
        const DoubleDouble g = twoSum(t.halfPi.hi, -a.hi);
        a = fastTwoSum(g.hi, (g.lo + t.halfPi.lo) - a.lo);
    }
    if (x < 0) {
        const DoubleDouble g = twoSum(t.pi.hi, -a.hi);
        a = fastTwoSum(g.hi, (g.lo + t.pi.lo) - a.lo);
    }
    TrigEstimate e;
    e.hi = y < 0 ? -a.hi : a.hi;
    e.lo = y < 0 ? -a.lo : a.lo;
    e.bound = std::fabs(a.hi) * ATAN_RELATIVE;
    e.ready = true;
    return e;
}
