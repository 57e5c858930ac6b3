/*
 * Answers wrapping, turning and coasting questions; the coasting ones share one table, built on
 * first use, instead of summing powers each time.
 */
#include "cpu/field_geometry.h"

#include <algorithm>

#include "world/object.h"

namespace cpu {

namespace {

struct CoastTable {
    double travel[MAX_PLAN_FRAMES + 1];
    double share[MAX_PLAN_FRAMES + 1];
    CoastTable() {
        travel[0] = 0;
        share[0] = 1;
        for (int n = 1; n <= MAX_PLAN_FRAMES; ++n) {
            travel[n] = travel[n - 1] + share[n - 1];
            share[n] = share[n - 1] * DAMPING;
        }
    }
};

const CoastTable& coast() {
    static const CoastTable table;
    return table;
}

}  // namespace

double wrapDelta(double d, double size) {
    const double half = size / 2;
    while (d >= half) d -= size;
    while (d < -half) d += size;
    return d;
}

Vec shortestOffset(Vec from, Vec to) {
    return {wrapDelta(to.x - from.x, FIELD_WIDTH), wrapDelta(to.y - from.y, FIELD_HEIGHT)};
}

double turnNeeded(double heading, double target) {
    // fmod leaves d less than one full turn either way, so a single correction is enough: from 3
    // to -3 gives -6, then about 0.28.
    double d = std::fmod(target - heading, TWO_PI);
    if (d > PI) d -= TWO_PI;
    if (d <= -PI) d += TWO_PI;
    return d;
}

double coastTravel(int n) { return coast().travel[std::clamp(n, 0, MAX_PLAN_FRAMES)]; }

double coastShare(int n) { return coast().share[std::clamp(n, 0, MAX_PLAN_FRAMES)]; }

int framesToCover(double distance, double speed, int maxFrames) {
    if (distance <= 0) return 0;
    // Written as a negation so that a NaN speed also gives -1.
    if (!(speed > 0)) return -1;
    const double units = distance / speed;
    const CoastTable& table = coast();
    const int last = std::min(maxFrames, MAX_PLAN_FRAMES);
    // Past this check the search must find an entry. Distance 3 at speed 2 is 1.5 units: travel[1]
    // = 1 falls short, travel[2] = 1.99 reaches it, so 2 frames.
    if (table.travel[last] < units) return -1;
    // The table grows monotonically: the first entry that reaches the distance.
    const double* hit = std::lower_bound(table.travel, table.travel + last + 1, units);
    return static_cast<int>(hit - table.travel);
}

}  // namespace cpu
