#include "physics/motion.h"

#include <cmath>

#include "physics/angle.h"
#include "physics/body.h"

void integrateMotion(Body& body) {
    double ax = body.fx / body.mass;
    double ay = body.fy / body.mass;
    const double wx = body.vx + ax;
    const double wy = body.vy + ay;
    const double speed = std::sqrt(body.vx * body.vx + body.vy * body.vy);
    const double wanted = std::sqrt(wx * wx + wy * wy);

    // A push that would raise the speed is held back by how fast the body already goes;
    // one that lowers it is applied in full.
    if (speed < wanted) {
        double k = 1 - (speed * speed) * MOTION_LIMIT_FACTOR;
        if (!(k > 0)) k = TINY;
        const double root = std::sqrt(k);
        ax = ax * root;
        ay = ay * root;
    }
    body.vx = body.vx + ax;
    body.vy = body.vy + ay;
    body.vx = body.vx * MOTION_DAMPING;
    body.vy = body.vy * MOTION_DAMPING;

    // The damped magnitude, pointed where the unlimited push would have pointed it.
    const double now = std::sqrt(body.vx * body.vx + body.vy * body.vy);
    if (now > 0) {
        body.vx = (wx * now) / wanted;
        body.vy = (wy * now) / wanted;
    }
    body.fx = body.fy = 0;
    body.x += body.vx;
    body.y += body.vy;
    body.spin = body.spin * MOTION_DAMPING;
    body.heading = wrapAngle(body.heading + body.spin);
}
