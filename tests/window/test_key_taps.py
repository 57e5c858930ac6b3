#!/usr/bin/env python3
"""A key pressed and released between two frames, quicker than a frame, still reaches
the next frame: taps of fire, the overlay key and Space are each recorded in a frame of
their own, and a tap of Escape ends the game."""

import os
import time

import winharness as h

TAPS = 5
# (the X key tapped, its name in the recording)
KEYS = [("h", "H"), ("BackSpace", "BACKSPACE"), ("space", "SPACE")]


def runs_holding(path, name):
    """How many runs of frames hold the key, and the longest, from a recording."""
    runs, longest, previous = 0, 0, False
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            holds = name in words[1:]
            if holds and not previous:
                runs += 1
            if holds:
                longest = max(longest, int(words[0]))
            previous = holds
    return runs, longest


def body():
    args = h.parse_args()
    with h.Session(args.game, args.data) as s:
        recording = os.path.join(s.cwd, "taps.keys")
        s.start_game(args=["--record", "taps.keys"])
        s.find_window()
        s.focus()
        time.sleep(0.5)
        for key, _ in KEYS:
            for _ in range(TAPS):
                # Down and up in one go: far shorter than the 14 ms of a frame.
                s.x("xdotool", "keydown", key, "keyup", key)
                time.sleep(0.15)
        s.x("xdotool", "keydown", "Escape", "keyup", "Escape")
        status = s.wait_exit(10)
        h.check(status == 0, "a tap of Escape ended the game with status %d" % status)
        for _, name in KEYS:
            runs, longest = runs_holding(recording, name)
            h.check(runs == TAPS, "%d quick taps of %s reached the match %d times" % (TAPS, name, runs))
            h.check(longest <= 2, "a quick tap of %s was held %d frames" % (name, longest))


if __name__ == "__main__":
    h.main(body)
