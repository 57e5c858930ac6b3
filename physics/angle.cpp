#include "physics/angle.h"

#include <cmath>

double wrapAngle(double a) {
    // fmod gives back an angle already in [0, 2 pi) unchanged, bit for bit (-0 too).
    if (a >= 0 && a < TWO_PI) return a;
    // fmod keeps the sign of a, so a negative rest is brought up by one turn.
    const double r = std::fmod(a, TWO_PI);
    return r < 0 ? r + TWO_PI : r;
}
