#include "world/wrap_coordinate.h"

#include <cmath>

double wrapCoordinate(double v, double size) {
    if (!std::isfinite(v)) return v;  // no number of turns brings it back
    if (v >= size) return std::fmod(v, size);  // exact, as each subtraction was
    if (!(v < 0)) return v;                    // already inside, -0 included
    // Adding size until v is no longer negative: every addition but the last is exact,
    // so the last one starts from the exact remainder, in (-size, 0].
    const double rest = std::fmod(v, size);
    if (rest == 0) return 0.0;  // -size + size is +0
    const double up = rest + size;  // the one addition that rounds
    return up >= size ? 0.0 : up;   // rounded up to size, which one subtraction takes to +0
}
