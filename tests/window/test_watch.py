#!/usr/bin/env python3
"""--watch plays a key script in the window at the game's pace of 70 frames a second and
ends by itself; a recording made while watching replays to the script's own stored trace,
byte for byte. The keyboard only steers the viewing: Space pauses and resumes, Right steps
one frame while paused, Escape quits; none of them reaches a frame (Space and Right are
player 2's keys too)."""

import argparse
import gzip
import os
import time

import winharness as h

FRAME_RATE = 70


def golden(args, name):
    script = os.path.join(args.golden, name + ".keys")
    with gzip.open(os.path.join(args.golden, name + ".jsonl.gz"), "rt") as f:
        return script, f.read()


def watch(s, script, *extra):
    s.start_game(args=["--watch", script, "--record", "seen.keys"] + list(extra))
    s.find_window()
    return time.time()


def replayed(args, s):
    return h.replay_trace(args.replay, args.data, os.path.join(s.cwd, "seen.keys"), s.dir)[1]


def at_its_pace(args):
    script, trace = golden(args, "ship_destroyed")
    length = h.script_frames(script) / FRAME_RATE
    with h.Session(args.game, args.data) as s:
        shown = watch(s, script)
        status = s.wait_exit(length * 2 + 10)
        took = time.time() - shown
        h.check(status == 0, "the end of the script ended the game with status %d" % status)
        # From its window to its exit: the frames at 70 a second, and a little for the
        # start and the end around them.
        h.check(0.95 * length <= took <= 1.3 * length + 1.0,
                "%d frames took %.2f s, not about %.2f s" % (h.script_frames(script), took, length))
        h.check(replayed(args, s) == trace, "the recording made while watching does not replay to the stored trace")


def paused_and_stepped(args):
    script, trace = golden(args, "ship_destroyed")
    length = h.script_frames(script) / FRAME_RATE
    with h.Session(args.game, args.data) as s:
        shown = watch(s, script)
        time.sleep(1.0)
        s.hold(["space"], 0.1)
        time.sleep(0.2)
        first = s.screenshot("paused")
        time.sleep(1.0)
        h.check(s.screenshot("still").data == first.data, "the picture moved while paused")
        s.hold(["Right"], 0.1)
        time.sleep(0.2)
        stepped = s.screenshot("stepped")
        h.check(stepped.data != first.data, "Right did not step a frame")
        time.sleep(0.5)
        h.check(s.screenshot("after").data == stepped.data, "Right let more than one frame through")
        s.hold(["space"], 0.1)  # resume
        status = s.wait_exit(length * 2 + 10)
        took = time.time() - shown
        h.check(status == 0, "status %d" % status)
        h.check(took >= length + 1.5, "took %.2f s with about 2 s paused; the script alone is %.2f s" % (took, length))
        h.check(replayed(args, s) == trace, "the viewer's keys reached the match: its recording is not the script's")


def quit_early(args):
    script, trace = golden(args, "ship_destroyed")
    with h.Session(args.game, args.data) as s:
        watch(s, script)
        time.sleep(1.5)
        status = s.quit_with_escape()
        h.check(status == 0, "Escape while watching: status %d" % status)
        seen = replayed(args, s)
        h.check(0 < len(seen) < len(trace) and trace.startswith(seen),
                "quitting early did not keep the frames shown (%d bytes of %d)" % (len(seen), len(trace)))


def body():
    p = argparse.ArgumentParser()
    for name in ("--game", "--data", "--replay", "--golden", "--case"):
        p.add_argument(name, required=True)
    args = p.parse_args()
    for name in ("game", "data", "replay", "golden"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    {"pace": at_its_pace, "pause": paused_and_stepped, "quit": quit_early}[args.case](args)


if __name__ == "__main__":
    h.main(body)
