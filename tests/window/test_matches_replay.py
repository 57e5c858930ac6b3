#!/usr/bin/env python3
"""The game's window and the replay tool's picture of the same untouched opening agree:
the same readout, bars and ships pixel for pixel, the rock in the same place."""

import json
import os
import time

import winharness as h

SNAPSHOT_FRAMES = (60, 120, 180, 240)


def replay(args, workdir):
    script = os.path.join(workdir, "idle.keys")
    with open(script, "w") as f:
        f.write("%d  # no key held\n" % max(SNAPSHOT_FRAMES))
    trace = os.path.join(workdir, "trace.jsonl")
    command = [args.replay, "--data", args.data, "--trace", trace]
    for frame in SNAPSHOT_FRAMES:
        command += ["--snapshot", "%d=%s" % (frame, os.path.join(workdir, "frame%d.bmp" % frame))]
    h.run(command + [script], timeout=30, cwd=workdir)
    with open(trace) as f:
        frames = [json.loads(line) for line in f]
    pictures = {n: h.read_picture(os.path.join(workdir, "frame%d.bmp" % n), workdir) for n in SNAPSHOT_FRAMES}
    return frames, pictures


def check_ship2_rests(frames):
    """Player 2's ship has not moved in any of the replayed frames, so its readout is the
    same in all of them: x 426, y 245, b 3.14159, w 0, H 0, speed 0."""
    for frame in frames:
        ship2 = [o for o in frame["objects"] if o["kind"] == 1 and o["owner"] == 2]
        h.check(len(ship2) == 1, "frame %d: %d ships of player 2" % (frame["frame"], len(ship2)))
        o = ship2[0]
        state = (o["x"], o["y"], o["vx"], o["vy"], o["heading"], o["spin"])
        h.check(state == (426, 245, 0, 0, 3.141592653589793, 0),
                "frame %d: ship 2 is not at rest where it started: %s" % (frame["frame"], state))


def differences(a, b, box):
    """Pixels of the box that differ, leaving out those where either picture shows a star."""
    return [(x, y) for x, y, c in a.pixels(*box)
            if c != b.at(x, y) and not (h.background(c) and h.background(b.at(x, y)))]


def body():
    args = h.parse_args(["--replay"])
    with h.Session(args.game, args.data) as s:
        frames, pictures = replay(args, s.dir)
        check_ship2_rests(frames)
        for n, picture in pictures.items():
            h.check_layout(picture, "replay frame %d" % n, args.data)

        started = time.time()
        s.start_game()
        s.find_window()
        h.wait_for_opening(s, args.data)
        time.sleep(max(0.0, 2.0 - (time.time() - started)))
        shown = s.screenshot("game")
        h.check_layout(shown, "game after 2 s", args.data)
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)

        reference = pictures[SNAPSHOT_FRAMES[0]]
        # The readout lines of a resting ship 2, at the window's own scale, as the tool prints them.
        readout = (0, 10, 200, 89)
        lit = lambda img: [h.is_telemetry_blue(c) for _, _, c in img.pixels(*readout)]
        h.check(lit(shown) == lit(reference), "the game's readout differs from the replay tool's")
        text = [(x, y) for x, y, c in reference.pixels(*readout) if h.is_telemetry_blue(c)]
        h.check(all(shown.at(x, y) == reference.at(x, y) for x, y in text),
                "the readout's blue is not the replay tool's")
        h.check(h.is_red(shown.at(*next((x, y) for x, y, c in reference.pixels(0, 90, 200, 98) if h.is_red(c)))),
                "no red time to contact where the replay tool has it")

        # Bars and ships: the same pixels, stars apart.
        boxes = {"player 1's bars": (0, 330, 45, 600), "player 2's bars": (755, 330, 800, 600),
                 "ship 1": h.box_around(h.SHIP1_AT), "ship 2": h.box_around(h.SHIP2_AT)}
        for name, box in boxes.items():
            wrong = differences(shown, reference, box)
            h.check(not wrong, "%s: %d pixels differ from the replay tool's, e.g. %s" % (name, len(wrong), wrong[:3]))

        # The rock drifts slowly; where the game shows it, the tool shows it at some frame.
        at, _ = h.rock_centre(shown)
        gaps = [((at[0] - c[0]) ** 2 + (at[1] - c[1]) ** 2) ** 0.5
                for c, _ in (h.rock_centre(p) for p in pictures.values())]
        h.check(min(gaps) <= 3, "the game's rock at %s is %.1f pixels from the replay tool's" % (at, min(gaps)))


if __name__ == "__main__":
    h.main(body)
