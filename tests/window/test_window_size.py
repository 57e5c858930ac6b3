#!/usr/bin/env python3
"""--scale 2 opens a 1600 x 1200 window showing the 800 x 600 picture, telemetry and all,
each pixel as a 2 x 2 block; --fullscreen shows the picture enlarged on the whole screen,
centred, its 4:3 shape kept, between black margins; where the display cannot, the game
says so and plays in its window; a scale too large for the screen opens the largest
that fits and says so. Each ends with Escape."""

import time

import winharness as h


def scaled(args):
    with h.Session(args.game, args.data, screen=(2048, 1536)) as s:
        s.start_game(args=["--scale", "2"])
        s.find_window(size=(1600, 1200))
        deadline = time.time() + 8
        time.sleep(0.8)
        while True:
            img = s.screenshot("scaled", size=(1600, 1200))
            # An enlargement by whole blocks: every pixel equals the three others of its block.
            blocks_whole = all(img.data[3 * (y * img.w + x):3 * (y * img.w + x) + 3]
                               == img.data[3 * ((y + dy) * img.w + x + dx):3 * ((y + dy) * img.w + x + dx) + 3]
                               for y in range(0, img.h, 38) for x in range(0, img.w, 34)
                               for dx, dy in ((1, 0), (0, 1), (1, 1)))
            try:
                h.check(blocks_whole, "the 1600 x 1200 picture is not made of 2 x 2 blocks")
                h.check_layout(img.reduced(2), "the scale 2 picture reduced by 2", args.data)
                break
            except h.Failure:
                if time.time() > deadline:
                    raise
            time.sleep(0.2)
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the scaled game with status %d" % status)


def too_large(args):
    """A scale whose window the screen cannot hold opens the largest that fits, saying so
    in one line."""
    cases = [
        # (screen, scale asked, window opened)
        ((1024, 768), 2, (800, 600)),
        ((2000, 1300), 4, (1600, 1200)),
    ]
    for screen, asked, opened in cases:
        with h.Session(args.game, args.data, screen=screen) as s:
            s.start_game(args=["--scale", str(asked)])
            s.find_window(size=opened)
            said = [line for line in s.stderr_text().splitlines() if "--scale" in line]
            wanted = "vorlanth: --scale %d: a %d x %d window does not fit the %d x %d screen; it opens at --scale %d" \
                % ((asked, 800 * asked, 600 * asked) + screen + (opened[0] // 800,))
            h.check(len(said) == 1 and said[0].startswith(wanted), "--scale %d on %s said %r" % (asked, screen, said))
            status = s.quit_with_escape()
            h.check(status == 0, "Escape ended the fitted game with status %d" % status)


def whole_screen(args):
    w, hgt = 1280, 800  # wider than 4:3: the picture is 1064 x 798 at (108, 1)
    with h.Session(args.game, args.data, screen=(w, hgt)) as s:
        s.start_game(args=["--fullscreen"])
        time.sleep(2.5)
        h.check(s.game.poll() is None, "the game ended: %s" % s.stderr_text()[-500:])
        if "cannot give the game the whole screen" in s.stderr_text():
            s.find_window()
            h.wait_for_opening(s, args.data)
            s.focus()
        else:
            img = s.screenshot("screen", size=(w, hgt), window="root")
            x0, y0, pw, ph = 108, 1, 1064, 798
            margins = [(x, y) for y in range(0, hgt, 3) for x in list(range(0, x0)) + list(range(x0 + pw, w))]
            margins += [(x, y) for x in range(x0, x0 + pw, 3) for y in (0, hgt - 1)]
            lit = [p for p in margins if not h.is_black(img.at(*p))]
            h.check(not lit, "%d margin pixels are not black, e.g. %s" % (len(lit), lit[:3]))
            k = pw / 800
            box = lambda x1, y1, x2, y2: (x0 + int(x1 * k), y0 + int(y1 * k), x0 + int(x2 * k), y0 + int(y2 * k))
            h.check(img.count(box(0, 10, 150, 90), h.is_telemetry_blue) >= 200,
                    "no telemetry at the top left of the centred picture")
            for player, (_, _, _, left, _, colour) in zip((1, 2), h.BARS):
                gauge = box(h.win(left), h.win(430), h.win(left + 5), h.win(476))
                area = (gauge[2] - gauge[0]) * (gauge[3] - gauge[1])
                h.check(img.count(gauge, lambda c: h.near(c, colour)) >= 0.8 * area,
                        "player %d's gauge is not where the centred picture has it" % player)
            # The whole screen takes the keyboard: Escape goes to it unasked.
        s.key_down("Escape")
        try:
            status = s.wait_exit(10)
        finally:
            s.key_up("Escape")
        h.check(status == 0, "Escape ended the full-screen game with status %d" % status)


def body():
    args = h.parse_args()
    scaled(args)
    too_large(args)
    whole_screen(args)


if __name__ == "__main__":
    h.main(body)
