#include "physics/motion.h"

#include <cmath>

#include "physics/angle.h"
#include "physics/body.h"
#include "physics/wide_code.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// x and y side by side, in the two lanes of one register: each lane does exactly the
// operation the scalar code below does, so the results are the same to the bit, but
// each division and square root is issued once for both components.
void integrateMotionWide(Body& body) {
    const __m128d push = _mm_set_pd(body.fy, body.fx);
    // Most bodies have no push: 0 / mass is that same zero, sign and all, for any
    // positive mass, and skipping the division takes it off the chain that follows.
    __m128d a = push;
    if (!((body.fx == 0) & (body.fy == 0) & (body.mass > 0))) a = _mm_div_pd(push, _mm_set1_pd(body.mass));
    const __m128d v = _mm_set_pd(body.vy, body.vx);
    const __m128d w = _mm_add_pd(v, a);
    // |v| and |w| at once: lane 0 from (vx, vy), lane 1 from (wx, wy).
    const __m128d xs = _mm_unpacklo_pd(v, w), ys = _mm_unpackhi_pd(v, w);
    const __m128d lengths = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(xs, xs), _mm_mul_pd(ys, ys)));
    const double speed = _mm_cvtsd_f64(lengths);
    const double wanted = _mm_cvtsd_f64(_mm_unpackhi_pd(lengths, lengths));

    // A push that would raise the speed is held back by how fast the body already goes;
    // one that lowers it is applied in full.
    if (speed < wanted) {
        double k = 1 - (speed * speed) * MOTION_LIMIT_FACTOR;
        if (!(k > 0)) k = TINY;
        a = _mm_mul_pd(a, _mm_set1_pd(std::sqrt(k)));
    }
    __m128d damped = _mm_mul_pd(_mm_add_pd(v, a), _mm_set1_pd(MOTION_DAMPING));

    // The damped magnitude, pointed where the unlimited push would have pointed it.
    const __m128d squares = _mm_mul_pd(damped, damped);
    const __m128d sum = _mm_add_sd(squares, _mm_unpackhi_pd(squares, squares));
    const double now = _mm_cvtsd_f64(_mm_sqrt_sd(sum, sum));
    if (now > 0) damped = _mm_div_pd(_mm_mul_pd(w, _mm_set1_pd(now)), _mm_set1_pd(wanted));
    const __m128d moved = _mm_add_pd(_mm_set_pd(body.y, body.x), damped);
    _mm_storel_pd(&body.vx, damped);
    _mm_storeh_pd(&body.vy, damped);
    _mm_storel_pd(&body.x, moved);
    _mm_storeh_pd(&body.y, moved);
    body.fx = body.fy = 0;
    body.spin = body.spin * MOTION_DAMPING;
    body.heading = wrapAngle(body.heading + body.spin);
}

#endif

void integrateMotionPlain(Body& body) {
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

#if defined(__SSE2__)
const bool WIDE = wideCodeAllowed();
#endif

}  // namespace

void integrateMotion(Body& body) {
#if defined(__SSE2__)
    if (WIDE) {
        integrateMotionWide(body);
        return;
    }
#endif
    integrateMotionPlain(body);
}
