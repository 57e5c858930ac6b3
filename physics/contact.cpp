#include "physics/contact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// (x, y) scaled to length 1 by way of its larger part, so that no square overflows;
// false when it has no direction (zero, infinite or not a number).
bool unitAlong(double x, double y, Vec2& n) {
    const double m = std::max(std::fabs(x), std::fabs(y));
    if (!(m > 0 && m <= DBL_MAX)) return false;
    const double sx = x / m;
    const double sy = y / m;
    const double len = std::sqrt(sx * sx + sy * sy);
    n = Vec2{sx / len, sy / len};
    return true;
}

// The normal when the line of centres gives none: the centres coincide (two bodies of
// no reach meet at one point) or lie too far apart to square. Failing the line of
// centres, the bodies meet head-on along their relative motion, the way first came at
// second. Any unit normal keeps momentum and energy in the elastic exchange; without
// relative motion there is nothing to exchange and (1, 0) will do.
Vec2 normalWithoutLineOfCentres(double dx, double dy, Vec2 u1, Vec2 u2) {
    Vec2 n{1, 0};
    if (unitAlong(dx, dy, n)) return n;
    if (unitAlong(u2.x - u1.x, u2.y - u1.y, n)) return n;
    return Vec2{1, 0};
}

}  // namespace

double timeToContact(const Body& first, const Body& second) {
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double reach = second.radius + first.radius;
    const double d2 = dx * dx + dy * dy;
    if (d2 < reach * reach) return CONTACT_OVERLAP;

    const double dvx = second.vx - first.vx;
    const double dvy = second.vy - first.vy;
    const double a = (dvx * dvx + dvy * dvy) + TINY;  // never zero, so no special case
    const double b = dx * dvx + dy * dvy;
    const double c = d2 - reach * reach;
    const double disc = b * b - a * c;
    if (disc < 0) return CONTACT_NEVER;
    return (-b - std::sqrt(disc)) / a;
}

bool contactInFrame(const Body& first, const Body& second) {
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double reach = second.radius + first.radius;
    const double d2 = dx * dx + dy * dy;
    const double dvx = second.vx - first.vx;
    const double dvy = second.vy - first.vy;
    const double a = (dvx * dvx + dvy * dvy) + TINY;
    const double b = dx * dvx + dy * dvy;
    const double c = d2 - reach * reach;
    const double disc = b * b - a * c;
    // Where timeToContact() gives up (an overlap, a miss, or a NaN that fails both
    // tests), the root is taken of 0 instead and the answer is false whatever it is;
    // elsewhere it is the root timeToContact() takes. Never of a negative number, so the
    // library's error path is never taken.
    const bool reaches = disc >= 0;
    const double root = std::sqrt(reaches ? disc : 0.0);
    const double t = (-b - root) / a;
    return !(d2 < reach * reach) & reaches & (t >= 0) & (t <= 1);
}

VelocitiesBefore touchAndBounce(Body& first, Body& second, double t, bool firstBounces, bool secondBounces) {
    const Vec2 u2{second.vx, second.vy};
    const Vec2 u1{first.vx, first.vy};

    // Both go on from the point of touching in the next frame.
    second.x += second.vx * t;
    second.y += second.vy * t;
    first.x += first.vx * t;
    first.y += first.vy * t;

    const double dx = first.x - second.x;
    const double dy = first.y - second.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    Vec2 n{dx / len, dy / len};
    if (!(len > 0 && len <= DBL_MAX)) n = normalWithoutLineOfCentres(dx, dy, u1, u2);

    bounceElastic(first, second, n);
    if (secondBounces) {
        impactSpin(second, u1, n);
    } else {
        second.vx = u2.x;
        second.vy = u2.y;
    }
    if (firstBounces) {
        impactSpin(first, u2, n);
    } else {
        first.vx = u1.x;
        first.vy = u1.y;
    }
    return VelocitiesBefore{u1, u2};
}

void bounceElastic(Body& first, Body& second, Vec2 n) {
    const double r = second.mass / first.mass;
    const double ux = second.vx - first.vx;
    const double uy = second.vy - first.vy;
    const double s = (n.x * ux + n.y * uy) / (n.x * n.x + n.y * n.y);
    const double snx = s * n.x;
    const double sny = s * n.y;
    second.vx = ((snx * (r - 1)) / (1 + r) + (ux - snx)) + first.vx;
    second.vy = ((sny * (r - 1)) / (1 + r) + (uy - sny)) + first.vy;
    first.vx = first.vx + (((snx * 2) * r) / (1 + r));
    first.vy = first.vy + (((sny * 2) * r) / (1 + r));
}

void impactSpin(Body& body, Vec2 w, Vec2 n) { body.spin -= (w.x * n.y - w.y * n.x) / body.mass; }

double contactDamage(const Body& other, double dvx, double dvy) {
    return std::sqrt(other.radius) * std::sqrt(dvx * dvx + dvy * dvy);
}
