#pragma once
// Gamepads as players' keys: what a pad reports, as plain values, and the five keys it
// holds for its player. The keyboard still plays: a key or a button held means held.

#include <vector>

#include "world/frame_input.h"

/// One axis as the library reports it digitally: pushed towards its low end (left, up)
/// or its high end (right, down).
struct PadAxis {
    bool low = false;   ///< d1: left or up
    bool high = false;  ///< d2: right or down

    /// Neither end: the axis is centred.
    bool centred() const { return !low && !high; }
};

/// One directional control of a pad: a stick, a d-pad, or a lone axis such as a trigger.
struct PadStick {
    int axes = 2;             ///< how many axes it has; only two-axis controls steer
    PadAxis x;                ///< its first axis
    PadAxis y;                ///< its second axis
    /// Both axes were centred when the pads were found. An analogue trigger reads fully
    /// back at rest, so a control that was not is not a direction.
    bool restsCentred = true;
};

/// A pad's state, as poll_joystick leaves it.
struct PadState {
    std::vector<PadStick> sticks;  ///< the first is the main directional control
    std::vector<bool> buttons;     ///< the first is the main fire button
};

/// The keys pad holds for its player: left and right turn, up thrusts, down reverses,
/// the first button fires. The main control always steers; any other two-axis control
/// (a d-pad listed after a stick) steers too when it rested centred.
PlayerKeys padKeys(const PadState& pad);

/// keyboard with each player's keys also held where their pad holds them; a null pad
/// adds nothing.
FrameInput withPads(FrameInput keyboard, const PadState* pad1, const PadState* pad2);
