#include "cpu/aim.h"

#include <algorithm>
#include <cmath>

#include "cpu/ship_model.h"

namespace cpu {

namespace {

/// Offsets of the target image the short way and, when asked, its eight neighbours.
int targetImages(Vec from, Vec target, bool everyImage, Vec* out) {
    const Vec nearest = shortestOffset(from, target);
    out[0] = nearest;
    if (!everyImage) return 1;
    int n = 1;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            if (i == 0 && j == 0) continue;
            out[n++] = {nearest.x + i * FIELD_WIDTH, nearest.y + j * FIELD_HEIGHT};
        }
    }
    return n;
}

/// The shot's relative line u against the target image at offset r.
ShotPlan meet(Vec r, Vec u, double hitRadius, int maxFrames) {
    ShotPlan plan;
    plan.distance = length(r);
    const double speed = length(u);
    if (!(speed > 0)) return plan;
    const Vec dir = u * (1 / speed);
    const double along = dot(r, dir);
    plan.miss = std::fabs(cross(dir, r));
    if (along <= 0 || plan.miss >= hitRadius) return plan;
    const double inside = std::sqrt(hitRadius * hitRadius - plan.miss * plan.miss);
    const int frames = framesToCover(along - inside, speed, maxFrames);
    if (frames < 0) return plan;
    plan.reaches = true;
    plan.frames = frames;
    // Only the part of the closing speed along the line of centres does damage.
    plan.impactSpeed = speed * coastShare(frames) * (inside / hitRadius);
    return plan;
}

bool better(const ShotPlan& a, const ShotPlan& b) {
    if (a.reaches != b.reaches) return a.reaches;
    if (!a.reaches) return a.distance < b.distance;
    if (a.blocked != b.blocked) return !a.blocked;
    return a.frames < b.frames;
}

bool onField(Vec p) { return p.x >= 0 && p.x < FIELD_WIDTH && p.y >= 0 && p.y < FIELD_HEIGHT; }

/// Positions are brought back onto the field only when they are drawn, and bodies that
/// overlap never collide: a shot that crosses an edge just before it would touch its
/// target reappears inside it and flies through. The touch must lie on the field, and
/// so must the shot's last two steps before it.
bool touchesAcrossEdge(const ShotSetup& s, Vec r, Vec u, Vec launch, const ShotPlan& p) {
    const double speed = length(u);
    const double along = dot(r, u) / speed;
    const double inside = std::sqrt(std::max(0.0, (s.targetRadius + SHOT_RADIUS) * (s.targetRadius + SHOT_RADIUS) -
                                                  p.miss * p.miss));
    const double travel = (along - inside) / speed;
    const Vec target = s.target + s.targetVel * (DAMPING * travel);
    // The target as the world keeps it, and the shot's centre relative to it at the touch.
    const Vec onFieldTarget = {target.x - FIELD_WIDTH * std::floor(target.x / FIELD_WIDTH),
                               target.y - FIELD_HEIGHT * std::floor(target.y / FIELD_HEIGHT)};
    const Vec touch = onFieldTarget + (u * travel - r);
    const Vec step = launch * coastShare(p.frames);
    return !onField(touch) || !onField(touch - step * 2);
}

/// True when a heavy obstacle of the setup lies in the way of a shot launched at shot
/// (its velocity) before it reaches its target.
bool blockedOnTheWay(const ShotSetup& s, const ShotPlan& plan, Vec shot) {
    if (!plan.reaches || !s.obstacles) return false;
    const double reach = coastTravel(plan.frames);
    for (const BodyView& rock : *s.obstacles) {
        if (rock.mass < s.obstacleMass) continue;
        const Vec u = shot - rock.vel * DAMPING;
        const double uu = dot(u, u);
        if (!(uu > 0)) continue;
        Vec images[9];
        const int n = targetImages(rock.pos, s.from, true, images);
        const double clear = rock.radius + SHOT_RADIUS;
        for (int i = 0; i < n; ++i) {
            // The shot relative to the rock: images[i] + u * t for t in [0, reach].
            const double t = std::clamp(-dot(images[i], u) / uu, 0.0, reach);
            if (length(images[i] + u * t) < clear) return true;
        }
    }
    return false;
}

/// A candidate shot: met, and checked for edges and obstacles once it reaches. launch is
/// the shot's own velocity along heading, worked out once for all the images weighed.
ShotPlan candidate(const ShotSetup& s, Vec r, Vec u, double heading, Vec launch) {
    ShotPlan p = meet(r, u, s.targetRadius + SHOT_RADIUS, s.maxFrames);
    p.heading = heading;
    if (p.reaches && touchesAcrossEdge(s, r, u, launch, p)) p.reaches = false;
    p.blocked = blockedOnTheWay(s, p, launch);
    return p;
}

}  // namespace

ShotPlan checkShot(const ShotSetup& s, double heading) {
    const Vec launch = shotLaunchVelocity(s.shipVel, heading);
    const Vec u = launch - s.targetVel * DAMPING;
    Vec images[9];
    const int n = targetImages(s.from, s.target, s.everyImage, images);
    ShotPlan best;
    best.distance = 1e300;
    for (int i = 0; i < n; ++i) {
        const ShotPlan p = candidate(s, images[i], u, heading, launch);
        if (better(p, best)) best = p;
    }
    return best;
}

ShotPlan planShot(const ShotSetup& s) {
    Vec images[9];
    const int n = targetImages(s.from, s.target, s.everyImage, images);
    const Vec targetStep = s.lead ? s.targetVel * DAMPING : Vec{};
    ShotPlan best;
    best.distance = 1e300;
    // No shot gets further than its fastest relative speed carries it in the flight allowed.
    const double outOfReach = (length(s.shipVel) + SHOT_PUSH_SPEED + length(targetStep)) *
                                  coastTravel(std::min(s.maxFrames, MAX_PLAN_FRAMES)) +
                              s.targetRadius + SHOT_RADIUS;
    for (int i = 0; i < n; ++i) {
        const Vec r = images[i];
        if (i > 0 && length(r) > outOfReach) continue;
        const double want = angleOf(r);
        // Without a lead the shooter believes the target stays where it is.
        double heading = s.lead ? want + s.leadHint : want;
        Vec launch = shotLaunchVelocity(s.shipVel, heading);
        // Turn the launch heading until the shot's line relative to the target points at it.
        for (int iter = 0; iter < 6 && s.lead; ++iter) {
            const double error = turnNeeded(angleOf(launch - targetStep), want);
            if (std::fabs(error) < 1e-4) break;
            heading += error;
            launch = shotLaunchVelocity(s.shipVel, heading);
        }
        ShotPlan p = candidate(s, r, launch - targetStep, heading, launch);
        p.lead = turnNeeded(want, heading);
        if (better(p, best)) best = p;
    }
    return best;
}

bool shotBlocked(const ShotSetup& s, const ShotPlan& plan) {
    if (!plan.reaches || !s.obstacles) return false;
    return blockedOnTheWay(s, plan, shotLaunchVelocity(s.shipVel, plan.heading));
}

int turnToward(double heading, double spin, double target, double step, double targetSpin, double band) {
    const double error = turnNeeded(heading, target);
    // The fastest spin from which a full counter-turn still stops on the target, on top
    // of the spin that keeps up with a target heading that moves.
    double want = std::min(0.08, 0.8 * std::sqrt(2 * step * std::fabs(error)));
    if (error < 0) want = -want;
    want += targetSpin;
    if (band < 0) band = step / 2;
    if (spin < want - band) return +1;
    if (spin > want + band) return -1;
    return 0;
}

}  // namespace cpu
