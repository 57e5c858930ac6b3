#pragma once
// How the computer aims: the shortest shot, across an edge when that is shorter, led
// onto the target's predicted path; whether a shot reaches at all; turning the short way.
//
// A shot and a ship both keep 99 % of their velocity each frame, so seen from the
// target the shot flies a straight line whose length after n frames is its first
// frame's relative velocity times 1 + 0.99 + ... + 0.99^(n-1). Aiming is then plain
// geometry on that line.

#include <vector>

#include "cpu/field_geometry.h"
#include "cpu/perception.h"

namespace cpu {

/// A shot to be fired this frame and what it is fired at.
struct ShotSetup {
    Vec from;                 ///< shooter's position after its own step this frame
    Vec shipVel;              ///< shooter's velocity as the shot copies it (after thrust)
    Vec target;               ///< target's position now, before this frame's step
    Vec targetVel;            ///< target's velocity now, units per frame
    double targetRadius = 10; ///< world units
    int maxFrames = 90;       ///< longest flight that counts
    bool everyImage = true;   ///< also aim at the target's images across the edges
    bool lead = true;         ///< aim where the target will be, not where it is
    double leadHint = 0;      ///< where the search for the lead starts, radians off the straight line
    const std::vector<BodyView>* obstacles = nullptr;  ///< rocks that may stand in the way
    double obstacleMass = 300;  ///< rocks at least this heavy stop a shot; lighter ones it pushes aside
};

/// What a shot does or would do.
struct ShotPlan {
    bool reaches = false;     ///< it meets the target within maxFrames
    double heading = 0;       ///< radians, the launch heading
    int frames = 0;           ///< frames of flight until the contact
    double impactSpeed = 0;   ///< closing speed along the line of centres at the contact
    double miss = 0;          ///< how far the shot's line passes from the target's centre
    double distance = 0;      ///< from shooter to the target image, world units
    bool blocked = false;     ///< a heavy rock stands in the way before the target
    double lead = 0;          ///< the launch heading's angle off the straight line to the target image
};

/// The launch heading that hits the target's centre soonest, over the images allowed,
/// a clear shot before a blocked one. Without lead the heading points at where the
/// target is now.
ShotPlan planShot(const ShotSetup& setup);

/// What a shot launched along heading does: whether and when it meets the target.
ShotPlan checkShot(const ShotSetup& setup, double heading);

/// True when one of the setup's heavy obstacles lies in the way of the shot before it
/// reaches its target.
bool shotBlocked(const ShotSetup& setup, const ShotPlan& plan);

/// The turn key that brings heading onto target the short way without overshooting:
/// +1 left (towards larger angles), -1 right, 0 none. heading and spin as the ship's
/// own update leaves them this frame; step is the spin one key press adds; targetSpin
/// how fast the target heading itself turns, radians per frame (0 for a fixed one);
/// band how far the spin may be off the one wanted before a key is pressed (negative:
/// half a step).
int turnToward(double heading, double spin, double target, double step, double targetSpin = 0, double band = -1);

}  // namespace cpu
