#!/usr/bin/env python3
"""The match as the window shows it: the opening picture, the debug overlay under
Backspace, and each player's keys moving that player's ship only."""

import math
import time

import winharness as h

GREEN = (0, 255, 0)


def ring_pixels(img, centre, radius):
    """Overlay-green pixels within a pixel and a half of a circle about centre (window pixels)."""
    cx, cy = centre
    box = h.box_around(centre, int(radius) + 3)
    return sum(1 for x, y, c in img.pixels(*box)
               if h.near(c, GREEN, 30) and abs(math.hypot(x - cx, y - cy) - radius) <= 1.5)


# A ship's collision circle, radius 10 world units, at the full view's scale.
SHIP_RING = 10 * h.SCALE


def overlay_shown(img):
    return [ring_pixels(img, at, SHIP_RING) for at in (h.SHIP1_AT, h.SHIP2_AT)]


def ship_x(img, centre, x0, x1, tint):
    """Mean x of the ship-coloured pixels in a band about the ship's starting row."""
    xs = [x for x, _, c in img.pixels(x0, centre[1] - 20, x1, centre[1] + 21) if tint(c)]
    h.check(len(xs) >= 50, "no ship in the band x %d-%d" % (x0, x1))
    return sum(xs) / len(xs)


def bluish(c):
    return c[2] > c[0] + 40 and max(c) >= 80


def reddish(c):
    return c[0] > c[2] + 40 and max(c) >= 80


def readout(img):
    """Where the blue lines of player 2's readout are lit, x, y, b, w, H and speed."""
    return [[h.is_telemetry_blue(img.at(x, y)) for x in range(200)] for y in range(10, 89)]


def body():
    args = h.parse_args()
    with h.Session(args.game, args.data) as s:
        s.start_game()
        s.find_window()
        s.focus()
        opening = h.wait_for_opening(s, args.data)

        # The overlay flips on the release of Backspace, not while it is held.
        h.check(max(overlay_shown(opening)) <= 3, "overlay circles before Backspace: %s" % overlay_shown(opening))
        s.key_down("BackSpace")
        time.sleep(0.3)
        held = s.screenshot("backspace-held")
        s.key_up("BackSpace")
        time.sleep(0.3)
        on = s.screenshot("overlay-on")
        h.check(max(overlay_shown(held)) <= 3, "overlay on while Backspace is still held: %s" % overlay_shown(held))
        h.check(min(overlay_shown(on)) >= 30,
                "no integrity circles of radius 10 around the ships after Backspace: %s" % overlay_shown(on))
        s.hold(["BackSpace"], 0.15)
        time.sleep(0.3)
        off = s.screenshot("overlay-off")
        h.check(max(overlay_shown(off)) <= 3, "a second Backspace left the overlay on: %s" % overlay_shown(off))

        # Player 1's reverse thrust moves ship 1 back (left) and leaves player 2's readout alone.
        x1 = ship_x(off, h.SHIP1_AT, 80, 330, bluish)
        s.hold(["s"], 0.3)
        time.sleep(0.2)
        after_s = s.screenshot("after-s")
        h.check(readout(after_s) == readout(opening), "player 1's S key changed player 2's readout")
        moved = ship_x(after_s, h.SHIP1_AT, 80, 330, bluish)
        h.check(moved < x1 - 5, "ship 1 did not back away on S: x %.1f -> %.1f" % (x1, moved))

        # Player 2's thrust moves ship 2 along its heading (pi: to the left) and its readout follows.
        x2 = ship_x(after_s, h.SHIP2_AT, 330, 700, reddish)
        s.hold(["Up"], 0.3)
        time.sleep(0.2)
        after_up = s.screenshot("after-up")
        h.check(readout(after_up) != readout(opening), "player 2's readout did not change while it thrust")
        moved = ship_x(after_up, h.SHIP2_AT, 330, 700, reddish)
        h.check(moved < x2 - 5, "ship 2 did not move left on Up: x %.1f -> %.1f" % (x2, moved))

        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)


if __name__ == "__main__":
    h.main(body)
