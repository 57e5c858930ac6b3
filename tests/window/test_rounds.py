#!/usr/bin/env python3
"""A match of rounds in the window. With --cpu 1:hard --cpu 2:easy --rounds 1 at --scale 2
the score stands at the top of the picture from the start, "player 1 wins the match"
in large letters across its middle once the round is decided, both drawn in the
library's font with every one of its pixels a whole block (4 x 4 in the 800 x 600
picture, so 8 x 8 at scale 2); the game then ends by itself with status 0 and the
result line, and its recording replays to the same end. In the whole screen the
score stands at the top of the centred picture; Escape stops the match there.
Watching a recording of a match of rounds (--case watch) plays it with its rounds,
without the option, and ends by itself with the result."""

import os
import time

import winharness as h

WHITE = (255, 255, 255)
YELLOW = (255, 230, 90)
# The score's letters are 3 of the font's pixels each (24 pixels high in the 800 x 600
# picture) from row 8; the banner's 4 (32 high), centred in the picture.
SCORE_ROWS = (8, 8 + 24)
BANNER_ROWS = ((600 - 32) // 2, (600 - 32) // 2 + 32)


def runs_of(img, row, colour, x0, x1):
    """The lengths of the runs of pixels of colour along row."""
    runs, length = [], 0
    for x in range(x0, x1):
        if img.at(x, row) == colour:
            length += 1
        elif length:
            runs.append(length)
            length = 0
    if length:
        runs.append(length)
    return runs


def check_letters(img, colour, rows, block, label, least):
    """Text of colour within rows (picture rows, scaled), at least `least` pixels of it,
    none of it outside the rows, and every run of it along a row a whole number of blocks."""
    inside = img.count((0, rows[0], img.w, rows[1]), lambda c: c == colour)
    h.check(inside >= least, "%s: %d pixels of its colour, fewer than %d" % (label, inside, least))
    above = img.count((0, max(0, rows[0] - 2 * block), img.w, rows[0]), lambda c: c == colour)
    h.check(above == 0, "%s: %d pixels above its line" % (label, above))
    odd = [(y, r) for y in range(rows[0], rows[1], max(1, block // 2))
           for r in runs_of(img, y, colour, 0, img.w) if r % block]
    h.check(not odd, "%s: runs not made of %d-pixel blocks, e.g. %s" % (label, block, odd[:3]))


def scaled_match(args):
    scale = 2
    px = lambda rows: tuple(scale * r for r in rows)
    with h.Session(args.game, args.data, screen=(2048, 1536)) as s:
        s.start_game(args=["--cpu", "1:hard", "--cpu", "2:easy", "--cpu-seed", "6", "--rounds", "1",
                           "--scale", str(scale), "--record", "rounds.keys"])
        s.find_window(size=(1600, 1200))
        time.sleep(1.0)
        img = s.screenshot("score", size=(1600, 1200))
        check_letters(img, WHITE, px(SCORE_ROWS), 3 * scale, "the score 0 : 0", 3 * 3 * scale * scale * 20)
        h.check(img.count((0, px(BANNER_ROWS)[0], 1600, px(BANNER_ROWS)[1]), lambda c: c == YELLOW) == 0,
                "a banner while both ships fly")

        # The round is decided after about 11 s (frame 773); the winner is shown for 3 s.
        deadline = time.time() + 25
        banner = None
        while banner is None and s.game.poll() is None and time.time() < deadline:
            try:
                shot = s.screenshot("banner", size=(1600, 1200))
            except h.Failure:
                break  # the game ended between the test's look and the picture
            if shot.count((0, px(BANNER_ROWS)[0], 1600, px(BANNER_ROWS)[1]), lambda c: c == YELLOW) > 0:
                banner = shot
            else:
                time.sleep(0.25)
        h.check(banner is not None, "no banner seen before the game ended: %s" % s.stderr_text()[-300:])
        # "player 1 wins the match": 23 letters of 8 x 8 font pixels, about a dozen lit each.
        check_letters(banner, YELLOW, px(BANNER_ROWS), 4 * scale, "the banner", 23 * 12 * (4 * scale) ** 2)
        check_letters(banner, WHITE, px(SCORE_ROWS), 3 * scale, "the score 1 : 0", 3 * 3 * scale * scale * 20)

        status = s.wait_exit(15)
        h.check(status == 0, "the match of rounds ended with status %d" % status)
        h.check(s.stderr_text().strip().endswith("result: player 1 wins 1 : 0"),
                "the game said %r" % s.stderr_text()[-300:])
        recording = os.path.join(s.cwd, "rounds.keys")
        with open(recording) as f:
            h.check("\n# rounds: 1\n" in f.read(), "the recording does not carry its rounds")
        replayed = h.run([args.replay, "--data", args.data, "--quiet", recording], timeout=60)
        h.check(replayed.stderr.decode().strip() == "result: player 1 wins 1 : 0",
                "the recording replays to %r" % replayed.stderr.decode())


def whole_screen(args):
    w, hgt = 1280, 800  # the picture is 1064 x 798 at (108, 1)
    with h.Session(args.game, args.data, screen=(w, hgt)) as s:
        s.start_game(args=["--fullscreen", "--rounds", "3"])
        time.sleep(2.5)
        h.check(s.game.poll() is None, "the game ended: %s" % s.stderr_text()[-500:])
        if "cannot give the game the whole screen" in s.stderr_text():
            s.find_window()
            img = s.screenshot("window")
            x0, y0, k = 0, 0, 1.0
        else:
            img = s.screenshot("screen", size=(w, hgt), window="root")
            x0, y0, k = 108, 1, 1064 / 800
        top = (x0 + int(330 * k), y0 + int(SCORE_ROWS[0] * k), x0 + int(470 * k), y0 + int(SCORE_ROWS[1] * k) + 1)
        lit = img.count(top, lambda c: c == WHITE)
        # "0 : 0": two noughts and a colon of 3 x 3 blocks, enlarged k times.
        h.check(lit >= 9 * 20 * k * k, "the score at the top of the centred picture: %d white pixels" % lit)
        s.key_down("Escape")
        try:
            status = s.wait_exit(10)
        finally:
            s.key_up("Escape")
        h.check(status == 0, "Escape ended the full-screen match with status %d" % status)
        h.check(s.stderr_text().strip().endswith("result: stopped at 0 : 0"),
                "the game said %r" % s.stderr_text()[-300:])


def watch_recording(args):
    with h.Session(args.game, args.data) as s:
        # The same match as the window's, recorded headless by the replay tool.
        recording = os.path.join(s.cwd, "demo.keys")
        h.run([args.replay, "--data", args.data, "--quiet", "--cpu", "1:hard", "--cpu", "2:easy", "--cpu-seed", "6",
               "--rounds", "1", "--record", recording, "-"], input=b"2000\n", timeout=60)
        s.start_game(args=["--watch", "demo.keys"])
        s.find_window()
        time.sleep(1.0)
        img = s.screenshot("score")
        check_letters(img, WHITE, SCORE_ROWS, 3, "the watched score 0 : 0", 9 * 20)
        status = s.wait_exit(30)
        h.check(status == 0, "watching the match of rounds ended with status %d" % status)
        h.check(s.stderr_text().strip().endswith("result: player 1 wins 1 : 0"),
                "watching it said %r" % s.stderr_text()[-300:])


def body():
    args = h.parse_args(["--replay", "--case"])
    if args.case == "watch":
        watch_recording(args)
    else:
        scaled_match(args)
        whole_screen(args)


if __name__ == "__main__":
    h.main(body)
