#include "physics/angle.h"

#include <cmath>

double wrapAngle(double a) {
    // fmod keeps the sign of a, so a negative rest is brought up by one turn.
    const double r = std::fmod(a, TWO_PI);
    return r < 0 ? r + TWO_PI : r;
}
