#include "physics/rounded_trig.h"

#include <cmath>
#include <limits>

#include "physics/double_double.h"
#include "physics/trig_estimate.h"
#include "physics/trig_exact.h"

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
/// pi and pi/2 rounded to nearest.
constexpr double ROUNDED_PI = 3.141592653589793;
constexpr double ROUNDED_HALF_PI = 1.5707963267948966;

bool decided(const TrigEstimate& e, double& out) {
    if (!e.ready || !roundsTo(e.hi, e.lo, e.bound)) return false;
    out = e.hi;
    return true;
}

}  // namespace

bool sinQuick(double x, double& out) {
    // Below 2^-27, x^3/6 is less than half the gap below |x|: x itself (+-0 too).
    if (std::fabs(x) < SIN_TINY) {
        out = x;
        return true;
    }
    return decided(sinEstimate(x), out);
}

bool cosQuick(double x, double& out) {
    // Below 2^-27, x^2/2 < 2^-55, less than half the gap below 1.
    if (std::fabs(x) < SIN_TINY) {
        out = 1;
        return true;
    }
    return decided(cosEstimate(x), out);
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
    if (std::ilogb(y) - std::ilogb(x) > 62) {
        out = std::copysign(ROUNDED_HALF_PI, y);
        return true;
    }
    return decided(atan2Estimate(y, x), out);
}

double sinRounded(double x) {
    if (!std::isfinite(x)) return NOT_A_NUMBER;
    double out;
    return sinQuick(x, out) ? out : sinExact(x);
}

double cosRounded(double x) {
    if (!std::isfinite(x)) return NOT_A_NUMBER;
    double out;
    return cosQuick(x, out) ? out : cosExact(x);
}

double atan2Rounded(double y, double x) {
    double out;
    return atan2Quick(y, x, out) ? out : atan2Exact(y, x);
}
