#include "physics/trig_quick.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "physics/double_double.h"
#include "physics/trig_tables.h"

// Sine and cosine: |x| = A + r, A = k pi/512, |r| <= pi/1024, then
//   sin(A + r) = sin(A) cos(r) + cos(A) sin(r),  cos(A + r) = cos(A) cos(r) - sin(A) sin(r),
// with sin(A) and cos(A) from a table of a quarter turn in double-doubles, and cos(r) - 1
// and sin(r) - r from their Taylor series. Arc tangent: q = min(|y|, |x|) / max(|y|, |x|),
// c = j/256 the step nearest q, and
//   atan(q) = atan(c) + atan(t),  t = (q - c) / (1 + q c),  |t| <= 2^-9,
// with atan(c) from a table and atan(t) from its series; then a, pi/2 - a, pi - a or
// pi/2 + a by the octant, and the sign of y.
//
// Error bounds ("u" = 2^-53; the tables and pi/2, pi are good to u^2 of their values):
//
// sin and cos, |x| <= 2^10. k < 2^18, and pi/512 is cut in four parts, the first three
// of 35 bits, so k times each of those is exact, and k times the fourth (below 2^-112)
// is within 2^-147. The differences are exact double-double sums but for two roundings
// of parts below u |r|: r is within 2^-104 |r| + 2^-146 of |x| - k pi/512. With
// u0 + v0 r + u0 (cos r - 1) + v0 (sin r - r) for u0 cos r + v0 sin r, the product
// v0 r is exact; cos r - 1 (below 2^-17.7) and sin r - r (below 2^-27.6) are plain
// doubles within 2^-51 of their own values, and the series are cut below 2^-85 of the
// result. Where u0 is not 0 the result is at least |u0| / 2 (A is a step or more from
// where the result is 0, r at most half a step), so u0 (cos r - 1) and the sums of the
// small parts bring at most 2^-66.3 of the result; where u0 is 0 the result is +-sin r
// and the parts left are below 2^-19 of it, within 2^-69. Claimed: 2^-65
// of the result, plus 2^-128 for r's absolute error. Measured over 10^5 angles: 2^-68.3.
//
// atan2, both sizes within 2^-300..2^300. t = (num - c den) / (den + c num) with the
// numerator an exact double-double and the denominator within u^2: t is within
// 2^-103 of itself. atan(t) - t (below 2^-19.6 |t|) is a plain double within 2^-50 of
// itself, the series cut below 2^-93 |t|; |t| is at most the result's size, and the
// octant adds pi/2 or pi to at most pi/4, so no sum loses more than a bit. About
// 2^-69 of the result; claimed: 2^-66. Measured over 10^5 pairs: 2^-70.2.

namespace {

constexpr double SIN_RELATIVE = 0x1p-65;
constexpr double SIN_ABSOLUTE = 0x1p-128;
constexpr double ATAN_RELATIVE = 0x1p-66;

/// ax = A + r, with A = k pi/512: r, sin(A) and cos(A), and cos(r) - 1 and sin(r) - r.
struct Reduced {
    DoubleDouble r;
    DoubleDouble sa, ca;              // sin(A), cos(A)
    DoubleDouble saHalves, caHalves;  // their hi cut in halves
    double cr, sr;                    // cos(r) - 1, sin(r) - r
};

/// ax in the estimate's range.
[[gnu::always_inline]] inline Reduced reduce(double ax) {
    const SinTable& t = SIN_TABLE;
    // k, the nearest whole number of steps: the sum's last bit is worth 1, so kd is k
    // exactly, and the sum's low bits are k's.
    const double shifted = ax * t.stepsPerRadian + 0x1.8p52;
    const double kd = shifted - 0x1.8p52;
    std::uint64_t kBits;
    std::memcpy(&kBits, &shifted, sizeof kBits);

    // r = ax - k (step1 + step2 + step3 + step4): k step1, k step2 and k step3 are
    // exact, and the large ones cancel exactly before the small ones are added. ax - a
    // is exact too: for k >= 2 the two are within a factor of 2; for k = 1 with ax
    // below a/2, both are multiples of ulp(ax), as is their difference, below 2 ax.
    const double a = kd * t.step1, b = kd * t.step2, c = kd * t.step3, d = kd * t.step4;
    const double s = ax - a;
    const DoubleDouble v = twoSum(s, -b);
    const DoubleDouble w = twoSum(v.hi, -c);
    const double low = (w.lo + v.lo) - d;
    Reduced out;
    out.r = twoSum(w.hi, low);

    // sin(A) and cos(A) from the quarter turn's table: the quadrant picks the entries
    // and their signs, without a branch.
    const std::uint64_t q = kBits & (4 * QUARTER_STEPS - 1);
    const int n = static_cast<int>(q & (QUARTER_STEPS - 1));
    const int quadrant = static_cast<int>(q / QUARTER_STEPS);
    const int odd = quadrant & 1;
    const SinEntry& se = t.s[odd ? QUARTER_STEPS - n : n];
    const SinEntry& ce = t.s[odd ? n : QUARTER_STEPS - n];
    static constexpr double SIN_SIGN[4] = {1, 1, -1, -1}, COS_SIGN[4] = {1, -1, -1, 1};
    const double sSign = SIN_SIGN[quadrant], cSign = COS_SIGN[quadrant];
    out.sa = {se.hi * sSign, se.lo * sSign};
    out.ca = {ce.hi * cSign, ce.lo * cSign};
    out.saHalves = {se.hiHigh * sSign, se.hiLow * sSign};
    out.caHalves = {ce.hiHigh * cSign, ce.hiLow * cSign};

    // cos(r) - 1 and sin(r) - r from their series, in plain doubles: both are small
    // beside the result (r^2/2 is below 2^-17.7).
    const DoubleDouble& r = out.r;
    const double z = r.hi * r.hi + 2 * r.hi * r.lo;
    out.cr = z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720)));
    out.sr = (r.hi * z) * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040)));
    return out;
}

/// u cos(r) + v sin(r) = u + v r + u (cos r - 1) + v (sin r - r): sin(A + r) with
/// u = sin(A), v = cos(A), and cos(A + r) with u = cos(A), v = -sin(A).
[[gnu::always_inline]] inline TrigEstimate combine(const Reduced& x, DoubleDouble u, DoubleDouble v,
                                                   DoubleDouble vHalves, bool negate) {
    const DoubleDouble& r = x.r;
    const DoubleDouble p = twoProductSplit(v.hi, vHalves, r.hi);
    const double cross = v.hi * r.lo + v.lo * r.hi;
    const double small = (u.hi * x.cr + u.lo * x.cr) + v.hi * x.sr;
    const DoubleDouble h = twoSum(u.hi, p.hi);
    const double l = ((((h.lo + u.lo) + p.lo) + cross) + small);
    const DoubleDouble result = fastTwoSum(h.hi, l);

    TrigEstimate e;
    e.hi = negate ? -result.hi : result.hi;
    e.lo = negate ? -result.lo : result.lo;
    e.bound = std::fabs(result.hi) * SIN_RELATIVE + SIN_ABSOLUTE;
    e.ready = std::fabs(result.hi) > 0x1p-1000;
    return e;
}

[[gnu::always_inline]] inline DoubleDouble negated(DoubleDouble a) { return {-a.hi, -a.lo}; }

[[gnu::always_inline]] inline TrigEstimate sinOf(const Reduced& x, bool negate) {
    return combine(x, x.sa, x.ca, x.caHalves, negate);
}

[[gnu::always_inline]] inline TrigEstimate cosOf(const Reduced& x) {
    return combine(x, x.ca, negated(x.sa), negated(x.saHalves), false);
}

bool inSinRange(double ax) { return ax >= SIN_TINY && ax <= SIN_ESTIMATE_LIMIT; }

}  // namespace

TrigEstimate sinEstimate(double x) {
    const double ax = std::fabs(x);
    if (!inSinRange(ax)) return {};
    return sinOf(reduce(ax), x < 0);
}

TrigEstimate cosEstimate(double x) {
    const double ax = std::fabs(x);
    if (!inSinRange(ax)) return {};
    return cosOf(reduce(ax));
}

namespace {

/// atan2(y, x), both sizes within the estimate's range.
[[gnu::always_inline]] inline TrigEstimate atan2Of(double y, double x, double ax, double ay) {
    const AtanTable& t = ATAN_TABLE;
    const bool swap = ay > ax;
    const double num = swap ? ax : ay, den = swap ? ay : ax;

    // The step c = j/256 nearest q = num / den, and t = (q - c) / (1 + q c) as a
    // double-double, from t = (num - c den) / (den + c num): c has at most 9 bits, so c
    // times either half of a double is exact, and num - c den's high part cancels
    // exactly (the two are within a factor of 2 for j >= 1; for j = 0, c = 0).
    const int j = static_cast<int>((num / den) * ATAN_STEPS + 0.5);
    const double c = j * (1.0 / ATAN_STEPS);
    const DoubleDouble denHalves = splitHalves(den), numHalves = splitHalves(num);
    const DoubleDouble numer = twoSum(num - c * denHalves.hi, -(c * denHalves.lo));
    const DoubleDouble d = twoSum(den, c * numHalves.hi);
    const DoubleDouble denom = fastTwoSum(d.hi, d.lo + c * numHalves.lo);
    const double th = numer.hi / denom.hi;
    const DoubleDouble back = twoProduct(th, denom.hi);
    const double rest = (((numer.hi - back.hi) - back.lo) + numer.lo) - th * denom.lo;
    const DoubleDouble tt{th, rest / denom.hi};

    const double z = tt.hi * tt.hi;
    const double series = (tt.hi * z) * (-1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9))));
    const DoubleDouble& base = t.a[j];
    const DoubleDouble h = twoSum(base.hi, tt.hi);
    DoubleDouble a = fastTwoSum(h.hi, ((h.lo + base.lo) + tt.lo) + series);

    // The octant, without a branch: a, pi/2 - a, pi - a or pi/2 + a.
    const int octant = (swap ? 1 : 0) + (x < 0 ? 2 : 0);
    const DoubleDouble& offset = t.offset[octant];
    const double sign = t.offsetSign[octant];
    const DoubleDouble g = twoSum(offset.hi, sign * a.hi);
    a = fastTwoSum(g.hi, (g.lo + offset.lo) + sign * a.lo);

    TrigEstimate e;
    e.hi = y < 0 ? -a.hi : a.hi;
    e.lo = y < 0 ? -a.lo : a.lo;
    e.bound = std::fabs(a.hi) * ATAN_RELATIVE;
    e.ready = true;
    return e;
}

bool inAtan2Range(double ax, double ay) {
    return ax >= 0x1p-300 && ax <= 0x1p300 && ay >= 0x1p-300 && ay <= 0x1p300;
}

}  // namespace

TrigEstimate atan2Estimate(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (!inAtan2Range(ax, ay)) return {};
    return atan2Of(y, x, ax, ay);
}

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
/// pi and pi/2 rounded to nearest.
constexpr double ROUNDED_PI = 3.141592653589793;
constexpr double ROUNDED_HALF_PI = 1.5707963267948966;

/// The exponent field of v: ilogb(v) + 1023 for a normal v, 0 for a subnormal one (so
/// that a subnormal x only makes the difference below smaller than it is).
int exponentField(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return static_cast<int>((bits >> 52) & 0x7ff);
}

[[gnu::always_inline]] inline bool decided(const TrigEstimate& e, double& out) {
    if (!e.ready || !roundsTo(e.hi, e.lo, e.bound)) return false;
    out = e.hi;
    return true;
}

}  // namespace

bool sinQuick(double x, double& out) {
    const double ax = std::fabs(x);
    if (inSinRange(ax)) return decided(sinOf(reduce(ax), x < 0), out);
    // Below 2^-27, x^3/6 is less than half the gap below |x|: x itself (+-0 too).
    if (ax < SIN_TINY) {
        out = x;
        return true;
    }
    if (!std::isfinite(x)) {
        out = NOT_A_NUMBER;
        return true;
    }
    return false;
}

bool cosQuick(double x, double& out) {
    const double ax = std::fabs(x);
    if (inSinRange(ax)) return decided(cosOf(reduce(ax)), out);
    // Below 2^-27, x^2/2 < 2^-55, less than half the gap below 1.
    if (ax < SIN_TINY) {
        out = 1;
        return true;
    }
    if (!std::isfinite(x)) {
        out = NOT_A_NUMBER;
        return true;
    }
    return false;
}

bool atan2Quick(double y, double x, double& out) {
    if (std::isnan(x) || std::isnan(y)) {
        out = NOT_A_NUMBER;
        return true;
    }
    if (y == 0) {
        // +-0 towards +x (and from +0), +-pi towards -x (and from -0).
        const bool back = x < 0 || (x == 0 && std::signbit(x));
        out = back ? std::copysign(ROUNDED_PI, y) : y;
        return true;
    }
    if (std::isinf(x) || std::isinf(y)) return false;
    if (x == 0) {
        out = std::copysign(ROUNDED_HALF_PI, y);
        return true;
    }
    // |y| more than 2^62 times |x|: the angle is within 2^-62 of pi/2, and pi/2 lies
    // 2^-53.9 from its nearest double, whose half gaps are 2^-53: that double it is.
    if (exponentField(y) - exponentField(x) > 62) {
        out = std::copysign(ROUNDED_HALF_PI, y);
        return true;
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    return inAtan2Range(ax, ay) && decided(atan2Of(y, x, ax, ay), out);
}

unsigned sinCosQuick(double x, double& sinOut, double& cosOut) {
    const double ax = std::fabs(x);
    if (inSinRange(ax)) {
        const Reduced reduced = reduce(ax);
        const bool s = decided(sinOf(reduced, x < 0), sinOut);
        const bool c = decided(cosOf(reduced), cosOut);
        return (s ? SIN_DECIDED : 0) | (c ? COS_DECIDED : 0);
    }
    const bool s = sinQuick(x, sinOut), c = cosQuick(x, cosOut);
    return (s ? SIN_DECIDED : 0) | (c ? COS_DECIDED : 0);
}
