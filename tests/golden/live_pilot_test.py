#!/usr/bin/env python3
"""vorlanth-replay --live, flown by a small pilot of our own: it reads the trace line
of each frame and only then writes the script line of the next, so the tool must run
each frame as soon as its keys arrive and flush its trace line before it reads on.

    live_pilot_test.py TOOL DATA
"""

import json
import math
import os
import select
import subprocess
import sys
import tempfile

FRAMES = 400
LINE_WAIT = 2  # seconds the pilot waits for one trace line before it gives up

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def ship(frame, owner):
    for o in frame["objects"]:
        if o["kind"] == 1 and o["owner"] == owner:
            return o
    return None


def decide(frame):
    """Player 1's keys for the next frame: turn towards player 2, fire when facing it,
    thrust when far. The opening frame, before any trace, holds nothing."""
    if frame is None:
        return []
    me, them = ship(frame, 1), ship(frame, 2)
    if not me or not them:
        return []
    want = math.atan2(them["y"] - me["y"], them["x"] - me["x"])
    error = math.remainder(want - me["heading"] - 8 * me["spin"], 2 * math.pi)
    keys = ["A"] if error > 0.05 else ["D"] if error < -0.05 else []
    if abs(error) < 0.3:
        keys.append("H")
    if math.hypot(them["x"] - me["x"], them["y"] - me["y"]) > 200 and abs(error) < 0.5:
        keys.append("W")
    return keys


def read_line(stream, deadline_text):
    ready, _, _ = select.select([stream], [], [], LINE_WAIT)
    if not ready:
        raise TimeoutError(deadline_text)
    return stream.readline()


def fly(tool, data, extra, frames=FRAMES, bad_line_at=None):
    """Flies player 1 for frames frames; returns (status, trace lines, keys written, stderr)."""
    command = [tool, "--data", data, "--live"] + extra + ["-"]
    proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, bufsize=1)
    lines, written = [], []
    last = None
    try:
        for f in range(1, frames + 1):
            if f == bad_line_at:
                proc.stdin.write("1 W NOSUCHKEY\n")
                proc.stdin.flush()
                break
            keys = decide(last)
            written.append(keys)
            proc.stdin.write("1 " + " ".join(keys) + "\n")
            proc.stdin.flush()
            line = read_line(proc.stdout, f"no trace line for frame {f} within {LINE_WAIT} s")
            if not line:
                break
            lines.append(line)
            last = json.loads(line)
            check(last["frame"] == f, f"trace line {len(lines)} is of frame {last['frame']}, not {f}")
        proc.stdin.close()
        rest = proc.stdout.read()
        status = proc.wait(timeout=LINE_WAIT)
    except (TimeoutError, subprocess.TimeoutExpired) as e:
        proc.kill()
        proc.wait()
        check(False, f"{' '.join(extra)}: {e}")
        return None, lines, written, ""
    check(rest == "", f"trace lines after the script ended: {rest[:80]!r}")
    return status, lines, written, proc.stderr.read()


def recorded_frames(path):
    """The recording as one set of keys per frame."""
    frames = []
    with open(path) as f:
        for line in f:
            words = line.split("#")[0].split()
            if words:
                frames += [set(words[1:])] * int(words[0])
    return frames


def main(argv):
    tool, data = argv[1], argv[2]
    with tempfile.TemporaryDirectory() as work:
        recording = os.path.join(work, "flown.keys")
        status, lines, written, err = fly(tool, data, ["--record", recording])
        if check(status == 0 and len(lines) == FRAMES, f"the live run: status {status}, {len(lines)} lines, {err}"):
            # Each frame played the very line written for it, which answered the frame before.
            played = recorded_frames(recording)
            check(played == [set(k) for k in written], "the frames did not play the lines written for them")
            check(any("A" in k for k in written) and any("D" in k for k in written) and
                  any("H" in k for k in written), "the pilot never turned both ways and fired: it saw no trace")
            again = subprocess.run([tool, "--data", data, recording], capture_output=True, text=True, timeout=300)
            check(again.returncode == 0 and again.stdout == "".join(lines),
                  "the recording of the live run replays to another trace")

        # The computer flies the other ship; the program's keys stay its own player's.
        recording = os.path.join(work, "against-hard.keys")
        status, lines, written, err = fly(tool, data, ["--cpu", "2:hard", "--record", recording], frames=200)
        if check(status == 0 and len(lines) == 200, f"against --cpu 2:hard: status {status}, {err}"):
            played = recorded_frames(recording)
            mine = [k & {"W", "S", "A", "D", "H"} for k in played]
            check(mine == [set(k) for k in written], "against the computer, the frames did not play player 1's lines")
            check(any(k - mine[i] for i, k in enumerate(played)), "the computer held no key for player 2")

        # A bad line stops the run at once, after the frames before it, with status 2.
        status, lines, written, err = fly(tool, data, [], frames=50, bad_line_at=30)
        check(status == 2 and len(lines) == 29 and "script line 30: unknown key 'NOSUCHKEY'" in err,
              f"a bad line at 30: status {status}, {len(lines)} lines, {err!r}")

        # Refused with a network match: its script must run ahead of the trace.
        run = subprocess.run([tool, "--data", data, "--live", "--host", "-"], input="", capture_output=True,
                             text=True, timeout=60)
        check(run.returncode == 2 and "--live" in run.stderr, f"--live --host: {run.returncode} {run.stderr!r}")
    for text in failures:
        print("FAIL:", text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
