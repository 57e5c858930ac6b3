#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/pad_mapping.h"
#include "shell/pad_reader.h"

namespace {

// A pad written as its main control's direction ('L', 'R', 'U', 'D', or diagonals
// like "UL"; "" centred) and its first button.
PadState pad(const std::string& directions, bool fire, int buttons = 4) {
    PadState p;
    PadStick stick;
    for (char c : directions) {
        if (c == 'L') stick.x.low = true;
        if (c == 'R') stick.x.high = true;
        if (c == 'U') stick.y.low = true;
        if (c == 'D') stick.y.high = true;
    }
    p.sticks.push_back(stick);
    p.buttons.assign(static_cast<std::size_t>(buttons), false);
    if (buttons > 0) p.buttons[0] = fire;
    return p;
}

std::string keysText(const PlayerKeys& k) {
    std::string s;
    if (k.thrust) s += "thrust ";
    if (k.reverse) s += "reverse ";
    if (k.left) s += "left ";
    if (k.right) s += "right ";
    if (k.fire) s += "fire ";
    return s;
}

TEST(PadKeys, EachDirectionAndTheFirstButtonHoldTheirKey) {
    struct Case {
        PadState pad;
        PlayerKeys keys;  // thrust, reverse, left, right, fire
    };
    PadState secondButton = pad("", false);
    secondButton.buttons[1] = true;
    PadState noButtons = pad("U", false, 0);
    PadState noSticks;
    noSticks.buttons = {true};
    PadState oneAxis = pad("LU", false);
    oneAxis.sticks[0].axes = 1;  // a lone axis is a throttle, not a direction
    const Case cases[] = {
        {pad("", false), {false, false, false, false, false}},
        {pad("L", false), {false, false, true, false, false}},
        {pad("R", false), {false, false, false, true, false}},
        {pad("U", false), {true, false, false, false, false}},
        {pad("D", false), {false, true, false, false, false}},
        {pad("UL", false), {true, false, true, false, false}},
        {pad("DR", true), {false, true, false, true, true}},
        {pad("", true), {false, false, false, false, true}},
        {secondButton, {false, false, false, false, false}},
        {noButtons, {true, false, false, false, false}},
        {noSticks, {false, false, false, false, true}},
        {oneAxis, {false, false, false, false, false}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(padKeys(cases[i].pad), cases[i].keys) << "case " << i << ": " << keysText(padKeys(cases[i].pad));
    }
}

TEST(PadKeys, LaterControlsSteerOnlyWhenTheyRestedCentred) {
    // Main stick centred; a d-pad after it pushed left; a trigger pair that rests
    // fully back (reads as up) and is not a direction.
    PadState p = pad("", false);
    PadStick dpad;
    dpad.x.low = true;
    PadStick trigger;
    trigger.y.low = true;
    trigger.restsCentred = false;
    p.sticks.push_back(trigger);
    p.sticks.push_back(dpad);
    EXPECT_EQ(padKeys(p), (PlayerKeys{false, false, true, false, false}));

    // The main control steers even if it was held when the pads were found.
    PadState held = pad("R", false);
    held.sticks[0].restsCentred = false;
    EXPECT_EQ(padKeys(held), (PlayerKeys{false, false, false, true, false}));
}

TEST(PadKeys, PadsAddToTheKeyboardForTheirOwnPlayerOnly) {
    FrameInput keyboard;
    keyboard.set(GameKey::W, true);
    keyboard.set(GameKey::LEFT, true);
    keyboard.set(GameKey::BACKSPACE, true);
    const PadState fireRight = pad("R", true);
    const PadState down = pad("D", false);

    const FrameInput both = withPads(keyboard, &fireRight, &down);
    FrameInput expected = keyboard;
    expected.set(GameKey::D, true);
    expected.set(GameKey::H, true);
    expected.set(GameKey::DOWN, true);
    EXPECT_EQ(both.held, expected.held);

    // A released pad takes nothing the keyboard holds; no pad adds nothing.
    const PadState idle = pad("", false);
    EXPECT_EQ(withPads(keyboard, &idle, &idle).held, keyboard.held);
    EXPECT_EQ(withPads(keyboard, nullptr, nullptr).held, keyboard.held);
    const FrameInput onlyTwo = withPads(FrameInput{}, nullptr, &fireRight);
    EXPECT_EQ(onlyTwo.held, FrameInput::bit(GameKey::RIGHT) | FrameInput::bit(GameKey::SPACE));
}

TEST(PadReader, ReadsTheLibrarysRecordWithinItsArrays) {
    JOYSTICK_INFO info;
    std::memset(&info, 0, sizeof info);
    info.num_sticks = 2;
    info.stick[0].num_axis = 2;
    info.stick[0].axis[0].d1 = 1;  // left
    info.stick[0].axis[1].d2 = 1;  // down
    info.stick[1].num_axis = 1;
    info.stick[1].axis[0].d2 = 1;
    info.num_buttons = 3;
    info.button[0].b = 1;
    info.button[2].b = 1;

    const PadState p = padStateFrom(info, nullptr);
    ASSERT_EQ(p.sticks.size(), 2u);
    EXPECT_EQ(p.sticks[0].axes, 2);
    EXPECT_TRUE(p.sticks[0].x.low);
    EXPECT_FALSE(p.sticks[0].x.high);
    EXPECT_FALSE(p.sticks[0].y.low);
    EXPECT_TRUE(p.sticks[0].y.high);
    EXPECT_EQ(p.sticks[1].axes, 1);
    EXPECT_TRUE(p.sticks[1].x.high);
    EXPECT_TRUE(p.sticks[1].y.centred());  // the axis it does not have
    EXPECT_EQ(p.buttons, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(padKeys(p), (PlayerKeys{false, true, true, false, true}));

    // Which controls rested centred comes from the pad as it was found.
    const PadState later = padStateFrom(info, &p);
    EXPECT_FALSE(later.sticks[0].restsCentred);
    EXPECT_FALSE(later.sticks[1].restsCentred);
    JOYSTICK_INFO rest;
    std::memset(&rest, 0, sizeof rest);
    rest.num_sticks = 2;
    rest.stick[0].num_axis = rest.stick[1].num_axis = 2;
    const PadState atRest = padStateFrom(rest, nullptr);
    EXPECT_TRUE(padStateFrom(info, &atRest).sticks[1].restsCentred);

    // Counts a driver got wrong never reach past the arrays.
    info.num_sticks = 1000;
    info.num_buttons = -3;
    info.stick[0].num_axis = 99;
    const PadState odd = padStateFrom(info, nullptr);
    EXPECT_EQ(odd.sticks.size(), static_cast<std::size_t>(MAX_JOYSTICK_STICKS));
    EXPECT_EQ(odd.sticks[0].axes, MAX_JOYSTICK_AXIS);
    EXPECT_TRUE(odd.buttons.empty());
}

}  // namespace
