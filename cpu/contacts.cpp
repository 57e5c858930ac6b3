#include "cpu/contacts.h"

#include <algorithm>
#include <cmath>

#include "cpu/ship_model.h"

namespace cpu {

namespace {

/// A body that may be met: where it is relative to the ship's first position, how it moves.
struct Threat {
    Vec pos;        // at the end of this frame, the image nearest the ship, world units
    Vec step;       // its velocity in this frame's step
    double reach;   // sum of radii
    double mass, radius;
    bool isShip;
};

/// Blow cost of meeting b at relative velocity w (b's minus the ship's) across offset d.
double blowCost(const Threat& t, Vec d, Vec w, const ShipView& ship, const Perception& seen) {
    const double len = length(d);
    if (!(len > 0)) return 0;
    const double closing = -dot(w, d) / len;
    // Integrity is truncated after every blow, so even the softest one costs a point.
    const double mine = std::ceil(contactDamage(SHIP_MASS, t.mass, t.radius, closing));
    if (!t.isShip) return mine;
    const double theirs = std::ceil(contactDamage(SHIP_MASS, SHIP_MASS, SHIP_RADIUS, closing));
    // Even blows are only worth avoiding for the ship that would be left with less.
    return ship.hp - mine <= seen.foe.hp - theirs ? mine : mine - theirs;
}

constexpr int MAX_THREATS = 32;

/// The bodies worth simulating, gathered once for every way of thrusting weighed.
struct Threats {
    Threat list[MAX_THREATS];
    int count = 0;
};

/// The bodies whose coasting path comes near the coasting ship's, with room for how far
/// a burst of thrust could move it.
void gatherThreats(const ShipView& ship, const Perception& seen, int horizon, Threats& out) {
    const double travel = coastTravel(horizon);
    const double slack = THRUST_ACCEL * DODGE_FRAMES * travel + 4;
    auto consider = [&](const BodyView& b, bool isShip) {
        if (out.count == MAX_THREATS) return;
        const Vec d = shortestOffset(ship.pos, b.pos + b.vel * DAMPING);
        const Vec u = b.vel * DAMPING - ship.vel;
        const double reach = b.radius + SHIP_RADIUS;
        // Most bodies are plainly too far off to come near.
        const double far = reach + slack + (std::fabs(u.x) + std::fabs(u.y)) * travel;
        if (std::fabs(d.x) > far || std::fabs(d.y) > far) return;
        const double uu = dot(u, u);
        const double t = uu > 0 ? std::clamp(-dot(d, u) / uu, 0.0, travel) : 0.0;
        if (length(d + u * t) > reach + slack) return;
        out.list[out.count++] = Threat{ship.pos + d, b.vel * DAMPING, reach, b.mass, b.radius, isShip};
    };
    if (seen.hasFoe) consider(seen.foe, true);
    for (const BodyView& rock : seen.rocks) consider(rock, false);
}

double costWith(const Threats& threats, const ShipView& ship, Thrust thrust, const Perception& seen, int horizon) {
    const int count = threats.count;
    if (count == 0) return 0;

    // The ship flown frame by frame with the keys held; the bodies coast.
    ShipView s = ship;
    bool met[MAX_THREATS] = {};
    double cost = 0;
    Vec prev[MAX_THREATS];
    for (int i = 0; i < count; ++i) prev[i] = threats.list[i].pos - s.pos;
    for (int k = 1; k <= horizon; ++k) {
        // A way of thrusting is judged as a burst, then coasting: held for the whole look
        // ahead it would only say that flying fast into the field is bad.
        if (k <= DODGE_FRAMES && thrust != Thrust::None) {
            s.vel = s.vel + thrustChange(s, thrust == Thrust::Forward, thrust == Thrust::Reverse);
            s.spin *= THRUST_SPIN_KEPT;
        }
        // The next frame's own step.
        s.vel = s.vel * DAMPING;
        s.pos = s.pos + s.vel;
        s.heading += s.spin * DAMPING;
        s.spin *= SPIN_KEPT;
        if (s.energy < ENERGY_FULL) s.energy += ENERGY_REGEN;
        const double share = coastShare(k);
        for (int i = 0; i < count; ++i) {
            if (met[i]) continue;
            const Threat& t = threats.list[i];
            const Vec now = t.pos + t.step * (DAMPING * coastTravel(k)) - s.pos;
            // Closest approach along this frame's straight piece of relative motion.
            const Vec move = now - prev[i];
            const double mm = dot(move, move);
            const double f = mm > 0 ? std::clamp(-dot(prev[i], move) / mm, 0.0, 1.0) : 1.0;
            const Vec closest = prev[i] + move * f;
            if (length(closest) < t.reach) {
                met[i] = true;
                const Vec w = t.step * share - s.vel;
                // Far-off contacts are less certain: the other body may turn or be struck.
                const double weight = k <= 15 ? 1.0 : 15.0 / k;
                cost += weight * blowCost(t, closest, w, ship, seen);
            }
            prev[i] = now;
        }
    }
    return cost;
}

}  // namespace

double contactCost(const ShipView& ship, Thrust thrust, const Perception& seen, int horizon) {
    horizon = std::min(horizon, MAX_PLAN_FRAMES);
    Threats threats;
    gatherThreats(ship, seen, horizon, threats);
    return costWith(threats, ship, thrust, seen, horizon);
}

Thrust avoidContacts(const ShipView& ship, Thrust preferred, const Perception& seen, int horizon, double margin) {
    horizon = std::min(horizon, MAX_PLAN_FRAMES);
    Threats threats;
    gatherThreats(ship, seen, horizon, threats);
    const double base = costWith(threats, ship, preferred, seen, horizon);
    if (base <= margin) return preferred;
    Thrust best = preferred;
    double bestCost = base;
    for (Thrust t : {Thrust::None, Thrust::Forward, Thrust::Reverse}) {
        if (t == preferred) continue;
        const double c = costWith(threats, ship, t, seen, horizon);
        if (c + margin < bestCost) {
            best = t;
            bestCost = c;
        }
    }
    return best;
}

}  // namespace cpu
