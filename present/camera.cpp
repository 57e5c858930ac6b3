/*
 * Eases a view rectangle towards the live ships, frame by frame, and maps world points into it.
 * Each step picks a target, moves size and centre towards it through approach(), then clamps. The
 * clamp comes last because it needs the new size.
 */
#include "present/camera.h"

#include <algorithm>

#include "world/world.h"

Camera::Camera(double outScale_, ObjectWeak ship1_, ObjectWeak ship2_)
    : cx(World::width / 2),
      cy(World::height / 2),
      viewW(10),
      viewH((World::height * 10) / World::width),  // 7, not 7.5
      outScale(outScale_),
      ship1(std::move(ship1_)),
      ship2(std::move(ship2_)) {
    followShips();
}

// A gap of 50 closes by 5, a gap of 5 by 1, and a gap of 1 or less lands exactly, so the view
// never overshoots.
double approach(double current, double target) {
    const double d = target - current;
    if (d > 1) return current + std::max(d / 10, 1.0);
    if (d < -1) return current + std::min(d / 10, -1.0);
    return target;
}

void Camera::followShips() {
    const ObjectRef first = ship1.lock();
    const ObjectRef second = ship2.lock();
    double tcx, tcy, tw, th;
    if (first && second) {
        tcx = (first->x + second->x) * 0.5;
        tcy = (first->y + second->y) * 0.5;
        tw = World::width;
        th = World::height;
    } else if (first || second) {
        const CObject& lone = first ? *first : *second;
        tcx = lone.x;
        tcy = lone.y;
        tw = World::width / 2;
        th = World::height / 2;
    } else {
        return;  // nothing to follow: the view stays as it is
    }
    viewW = approach(viewW, tw);
    viewH = approach(viewH, th);
    cx = approach(cx, tcx);
    cy = approach(cy, tcy);
    clampToWorld();
}

// At full world width both tests force cx to the middle, wherever the ships are.
void Camera::clampToWorld() {
    if (cx - viewW * 0.5 < 0) {
        cx = viewW * 0.5;
    } else if (cx + viewW * 0.5 - World::width > 0) {
        cx = World::width - viewW * 0.5;
    }
    if (cy - viewH * 0.5 < 0) {
        cy = viewH * 0.5;
    } else if (cy + viewH * 0.5 - World::height > 0) {
        cy = World::height - viewH * 0.5;
    }
}

// The view's top edge gives sy 0, its bottom edge outScale.
ScreenPoint Camera::worldToScreen(double x, double y) const {
    const double sx = ((x - (cx - viewW * 0.5)) * outScale) / viewH;
    const double sy = outScale - (outScale * (y - (cy - viewH * 0.5))) / viewH;
    return ScreenPoint{sx, sy};
}
