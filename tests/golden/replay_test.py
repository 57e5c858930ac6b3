#!/usr/bin/env python3
"""Tests of vorlanth-replay, run by CTest.

    replay_test.py golden   TOOL DATA SCRIPT EXPECTED   the trace equals the stored one
    replay_test.py twice    TOOL DATA SCRIPT            two runs give the same bytes
    replay_test.py opening  TOOL DATA                   the opening holds the set-up's numbers
    replay_test.py cli      TOOL DATA                   command line, script and exit statuses
    replay_test.py record   TOOL DATA                   a recording replays to its own trace
    replay_test.py rounds   TOOL DATA                   a match of rounds: its rules, header and option
    replay_test.py snapshot TOOL DATA PNG_BUILT         saved pictures, at scale 1 and 2
"""

import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import trace_diff  # noqa: E402

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def replay(tool, args, script=None, cwd=None):
    """Runs the tool; script text goes to standard input when given."""
    return subprocess.run([tool] + args, input=script, capture_output=True, text=True, cwd=cwd, timeout=300)


def trace_of(tool, data, script, extra=()):
    import json
    run = replay(tool, ["--data", data, *extra, "-"], script)
    if run.returncode != 0:
        raise SystemExit(f"replay failed with status {run.returncode}: {run.stderr}")
    return [json.loads(line) for line in run.stdout.splitlines()]


def test_golden(tool, data, script, expected):
    with tempfile.TemporaryDirectory() as work:
        actual = os.path.join(work, "trace.jsonl")
        run = replay(tool, ["--data", data, "--trace", actual, script])
        if not check(run.returncode == 0, f"replay of {script} exited with {run.returncode}: {run.stderr}"):
            return
        found = trace_diff.first_difference(trace_diff.read_lines(expected), trace_diff.read_lines(actual))
        check(found is None, f"{os.path.basename(script)}: {found}\n"
                             "(if the change is meant, run tests/golden/regenerate.sh and review the diff)")


def test_twice(tool, data, script):
    runs = [replay(tool, ["--data", data, script]) for _ in range(2)]
    for run in runs:
        check(run.returncode == 0, f"replay exited with {run.returncode}: {run.stderr}")
    if runs[0].stdout != runs[1].stdout:
        found = trace_diff.first_difference(runs[0].stdout.splitlines(), runs[1].stdout.splitlines())
        check(False, f"two runs of {os.path.basename(script)} differ: {found}")
    check(len(runs[0].stdout) > 0, "the trace is empty")


def game_rand_sequence(count, seed=7942):
    """The game's generator written out again: s = s * 1103515245 + 12345 mod 2^32, bits 16..30."""
    values, state = [], seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2**32
        values.append((state >> 16) & 0x7FFF)
    return values


def test_opening(tool, data):
    frames = trace_of(tool, data, "120\n")
    first = frames[0]
    kinds = [o["kind"] for o in first["objects"]]
    check(kinds == [6, 1, 0, 1, 0, 3], f"opening list is {kinds}, not starfield, ship, controller, ship, controller, rock")
    ship1, ship2 = first["objects"][1], first["objects"][3]
    check((ship1["x"], ship1["y"], ship1["owner"], ship1["heading"]) == (213, 240, 1, 0),
          f"ship 1 opens at {ship1['x']}, {ship1['y']} heading {ship1['heading']}")
    check((ship2["x"], ship2["y"], ship2["owner"], ship2["heading"]) == (426, 245, 2, math.pi),
          f"ship 2 opens at {ship2['x']}, {ship2['y']} heading {ship2['heading']}")
    check(first["rand"] == 14, f"{first['rand']} draws after frame 1, not the 14 of the set-up")

    # The rock takes the 11th to 14th draws: direction, heading, then y and x on whole numbers.
    r1, r2, r3, r4 = game_rand_sequence(14)[10:14]
    x0, y0 = r4 // (32767 // 640 + 1), r3 // (32767 // 480 + 1)
    course = r1 / 32768 * 2 * math.pi
    rock = first["objects"][5]
    check(rock["heading"] == r2 / 32768 * 2 * math.pi, f"rock heading {rock['heading']}")
    check((rock["mass"], rock["radius"], rock["hp"], rock["hpMax"]) == (1600, 28, 1600, 1600), "big rock body")
    # After one frame it has moved by its (damped) velocity, which still points along the first draw's angle.
    check(abs(rock["x"] - rock["vx"] - x0) < 1e-9 and abs(rock["y"] - rock["vy"] - y0) < 1e-9,
          f"rock at {rock['x']}, {rock['y']} did not start from ({x0}, {y0})")
    check(abs(math.atan2(rock["vy"], rock["vx"]) % (2 * math.pi) - course) < 1e-9, "rock drifts off its course")
    check(0 < math.hypot(rock["vx"], rock["vy"]) <= 0.1, "rock drift is not at most 0.1")

    widths = [f["camera"][2] for f in frames]
    check(widths[0] < 640 and all(b >= a for a, b in zip(widths, widths[1:])), "the opening view does not widen")
    check(frames[-1]["camera"] == [320, 240, 640, 480], f"after 120 frames the view is {frames[-1]['camera']}")
    # Nobody moved: ships and controllers stay where they were put.
    last = frames[-1]["objects"]
    check(last[1]["x"] == 213 and last[3]["x"] == 426 and len(last) == 6, "an idle opening changed the ships")


def test_cli(tool, data):
    with tempfile.TemporaryDirectory() as work:
        missing = os.path.join(work, "no-such-script.keys")
        cases = [
            # (what, arguments, script on standard input, status, text on standard error)
            ("unknown key", ["-"], "2\n1 UP\n3 Q\n", 2, "script line 3: unknown key 'Q'"),
            ("zero count", ["-"], "0 UP\n", 2, "script line 1: count '0' is not a positive whole number"),
            ("negative count", ["-"], "\n-1\n", 2, "script line 2: count '-1' is not a positive whole number"),
            ("fractional count", ["-"], "1.5\n", 2, "script line 1: count '1.5' is not a positive whole number"),
            ("key without count", ["-"], "# c\nUP\n", 2, "script line 2: count 'UP' is not a positive whole number"),
            ("unknown option", ["--fast", "-"], "1\n", 2, "'--fast': is not an option (see vorlanth-replay --help)"),
            ("snapshot without =", ["--snapshot", "5", "-"], "1\n", 2, "--snapshot: '5' is not F=PATH"),
            ("snapshot frame 0", ["--snapshot", "0=a.bmp", "-"], "1\n", 2, "--snapshot: frame '0' is too small"),
            ("snapshot frame not a number", ["--snapshot", "x=a.bmp", "-"], "1\n", 2,
             "--snapshot: frame 'x' is not a whole number"),
            ("snapshot without path", ["--snapshot", "3=", "-"], "1\n", 2, "--snapshot: '3=' is not F=PATH"),
            ("frames not a number", ["--frames", "ten", "-"], "1\n", 2, "--frames: 'ten' is not a whole number"),
            ("frames 0", ["--frames", "0", "-"], "2\n", 2, "--frames: '0' is too small (at least 1)"),
            ("frames of 19 digits", ["--frames", "1234567890123456789", "-"], "2\n", 2,
             "--frames: '1234567890123456789' is too large (at most 999999999999999999)"),
            ("option without value", ["--data"], None, 2, "--data: needs a value"),
            ("no script", [], None, 2, "no script"),
            ("computer for player 3", ["--cpu", "3", "-"], "1\n", 2, "--cpu: '3' is not a player (1 or 2)"),
            ("computer level expert", ["--cpu", "1:expert", "-"], "1\n", 2,
             "--cpu: 'expert' is not a level (easy, normal or hard)"),
            ("computer player twice", ["--cpu", "2", "--cpu", "2:easy", "-"], "1\n", 2,
             "--cpu: player 2 is given twice"),
            ("computer seed not a number", ["--cpu", "1", "--cpu-seed", "-1", "-"], "1\n", 2, "--cpu-seed: '-1'"),
            # Lines end at CR alone too, so the bad key is on line 3.
            ("CR line ends", ["-"], "2\r1 UP\r3 Q\r", 2, "script line 3: unknown key 'Q'"),
            ("long key name", ["-"], "1 " + "\x1b[31m" + "X" * 300 + "\n", 2,
             "script line 1: unknown key '?[31m" + "X" * 35 + "...'"),
            ("unreadable script", [missing], None, 2, f"cannot read script '{missing}'"),
            ("script is a folder", [work], None, 2, f"cannot read script '{work}'"),
            ("missing data file", ["--data", os.path.join(work, "none.dat"), "-"], "1\n", 1,
             "Error loading PAL data!\nNo data file at " + os.path.join(work, "none.dat") + "\n"),
        ]
        for what, args, script, status, message in cases:
            if args and args[0] != "--data":
                args = ["--data", data] + args
            run = replay(tool, args, script, cwd=work)
            check(run.returncode == status, f"{what}: status {run.returncode}, expected {status}")
            check(message in run.stderr, f"{what}: stderr {run.stderr!r} lacks {message!r}")
            check(run.stdout == "", f"{what}: wrote a trace")
            if status == 2:
                check(run.stderr.count("\n") == 1, f"{what}: not one line: {run.stderr!r}")

        test_hostile_inputs(tool, data, work)
        test_outputs_only_once_started(tool, data, work)

        # Not a data file at all: the game's palette message too.
        junk = os.path.join(work, "junk.dat")
        with open(junk, "w") as f:
            f.write("not a data file\n")
        run = replay(tool, ["--data", junk, "-"], "1\n")
        check(run.returncode == 1 and "Error loading PAL data!" in run.stderr, f"junk data file: {run.returncode}")

        # The default data file is the one in the working directory, as the game's.
        os.symlink(os.path.abspath(data), os.path.join(work, "vorlanth.dat"))
        run = replay(tool, ["-"], "2\n", cwd=work)
        check(run.returncode == 0 and len(run.stdout.splitlines()) == 2, f"default data file: {run.stderr}")

    def frames_of(script, extra=()):
        return trace_of(tool, data, script, extra)

    def ship2(frame):
        return next(o for o in frame["objects"] if o["kind"] == 1 and o["owner"] == 2)

    # Escape: before the first frame it stops everything; later, its frame is the last.
    check(frames_of("1 ESC\n5\n") == [], "ESC on the first line still ran a frame")
    run = frames_of("3\n1 ESC\n5\n")
    check([f["frame"] for f in run] == [1, 2, 3, 4], f"ESC in frame 4 traced {[f['frame'] for f in run]}")

    # --frames cuts the script short, or runs past it with no key held.
    check(len(frames_of("10\n", ["--frames", "2"])) == 2, "--frames 2 of 10")
    run = frames_of("1 UP\n", ["--frames", "3"])
    check([ship2(f)["thrusting"] for f in run] == [True, False, False], "frames past the script hold keys")

    # Comments, blank lines, tabs and any case; a shot is a shot cue.
    run = frames_of("# only a comment\n\n2\tup  Space # fly and fire\n")
    check(len(run) == 2 and ship2(run[0])["thrusting"] and ship2(run[0])["energy"] < 1000,
          "lower-case keys were not held")
    check(len([o for o in run[0]["objects"] if o["kind"] == 3]) == 2, "SPACE fired no shot")

    # Trace to a file is the same as to standard output; --quiet writes none.
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "t.jsonl")
        to_file = replay(tool, ["--data", data, "--trace", path, "-"], "5 W H\n")
        to_stdout = replay(tool, ["--data", data, "-"], "5 W H\n")
        with open(path) as f:
            check(to_file.returncode == 0 and to_file.stdout == "" and f.read() == to_stdout.stdout,
                  "--trace PATH differs from standard output")
        quiet = replay(tool, ["--data", data, "--quiet", "-"], "5 W H\n")
        check(quiet.returncode == 0 and quiet.stdout == "", "--quiet wrote something")


def test_outputs_only_once_started(tool, data, work):
    """A run that fails before its first frame leaves no output behind; an output that
    cannot be written is refused at start-up, naming the option and the reason."""
    script = os.path.join(work, "outputs.keys")
    with open(script, "w") as f:
        f.write("3 W\n")
    trace, record, picture = (os.path.join(work, n) for n in ("t.jsonl", "r.keys", "s.bmp"))
    nowhere = os.path.join(work, "no-such-folder", "s.bmp")
    cases = [
        # (what, arguments, status, text on standard error)
        ("the data file missing", ["--data", os.path.join(work, "none.dat")], 1, "Error loading PAL data!"),
        ("the data file not a data file", ["--data", script], 1, "Error loading PAL data!"),
        ("a snapshot's folder missing", ["--snapshot", "2=" + nowhere], 2,
         f"--snapshot: cannot write '{nowhere}': No such file or directory"),
        ("a snapshot's folder a file", ["--snapshot", "2=" + script + "/s.bmp"], 2,
         f"--snapshot: cannot write '{script}/s.bmp': Not a directory"),
        ("the trace a folder", ["--trace", work], 2, f"--trace: cannot write '{work}': Is a directory"),
        ("the recording in a missing folder", ["--record", nowhere], 2,
         f"--record: cannot write the recording '{nowhere}': No such file or directory"),
    ]
    outputs = ["--trace", trace, "--record", record, "--snapshot", "1=" + picture]
    for what, args, status, message in cases:
        if args[0] != "--data":
            args = ["--data", data] + args
        run = replay(tool, outputs + args + [script])
        check(run.returncode == status and message in run.stderr,
              f"{what}: status {run.returncode}, {run.stderr!r}")
        left = [p for p in (trace, record, picture) if os.path.exists(p)]
        check(left == [], f"{what}: left {left}")
        for p in left:
            os.remove(p)


def test_hostile_inputs(tool, data, work):
    """Inputs that must not cost the machine or the files it reads."""
    # A script without line ends: one long line is refused, and memory stays small
    # (under a 256 MB limit a reader that held the whole line would run out).
    import resource

    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))

    command = [tool, "--data", data, "--quiet", "/dev/zero"]
    run = subprocess.run(command, capture_output=True, text=True, timeout=60, preexec_fn=limited)
    if "AddressSanitizer" in run.stderr and "ulimit" in run.stderr:
        # A sanitized build reserves far more address space than any limit that would
        # show the fault; there the refusal itself is checked.
        run = subprocess.run(command, capture_output=True, text=True, timeout=60)
    check(run.returncode == 2 and "script line 1: longer than 4096 bytes" in run.stderr,
          f"/dev/zero as the script: status {run.returncode}, {run.stderr[-300:]!r}")

    # An output may not be an input, under any of its names: refused before anything is
    # written, so the data file and the script keep every byte.
    own_data = os.path.join(work, "own.dat")
    script = os.path.join(work, "own.keys")
    with open(data, "rb") as f, open(own_data, "wb") as g:
        g.write(f.read())
    with open(script, "w") as f:
        f.write("5 W\n")
    os.link(script, os.path.join(work, "hard-link.keys"))
    before = {p: open(p, "rb").read() for p in (own_data, script)}
    same_files = [
        (["--trace", own_data], "--trace: '%s' is the data file" % own_data),
        (["--trace", os.path.join(work, ".", "own.dat")], "is the data file"),
        (["--record", script], "--record: '%s' is the script" % script),
        (["--record", os.path.join(work, "hard-link.keys")], "is the script"),
        (["--snapshot", "1=" + own_data], "--snapshot: '%s' is the data file" % own_data),
        (["--quiet", "--snapshot", "2=" + script], "--snapshot: '%s' is the script" % script),
    ]
    for args, message in same_files:
        run = replay(tool, ["--data", own_data] + args + [script])
        check(run.returncode == 2 and message in run.stderr, f"{args}: status {run.returncode}, {run.stderr!r}")
    for path, content in before.items():
        with open(path, "rb") as f:
            check(f.read() == content, f"{path} was changed")

    # A picture asked for and never reached fails the run, naming the frame.
    late = os.path.join(work, "late.bmp")
    run = replay(tool, ["--data", data, "--quiet", "--snapshot", "99=" + late, "-"], "30\n")
    check(run.returncode == 1 and "frame 99" in run.stderr and not os.path.exists(late),
          f"a snapshot never reached: status {run.returncode}, {run.stderr!r}")


def test_record(tool, data):
    """A recording of a replay replays to the same trace, frames past the script included."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "overlay_toggle.keys")
    with tempfile.TemporaryDirectory() as work:
        recording = os.path.join(work, "again.keys")
        first = replay(tool, ["--data", data, "--frames", "90", "--record", recording, script])
        check(first.returncode == 0, f"recording run: {first.returncode} {first.stderr}")
        with open(recording) as f:
            text = f.read()
        check(text.startswith("# recorded by vorlanth-replay "), f"the recording starts {text[:60]!r}")
        again = replay(tool, ["--data", data, recording])
        check(again.returncode == 0 and again.stdout == first.stdout and len(first.stdout.splitlines()) == 90,
              "the recording does not replay to the trace it was made with")
        # Refused at start-up, naming the path, when it cannot be written.
        missing = os.path.join(work, "no-such-folder", "r.keys")
        run = replay(tool, ["--data", data, "--record", missing, script])
        check(run.returncode == 2 and f"--record: cannot write the recording '{missing}'" in run.stderr
              and run.stdout == "", f"an unwritable recording: {run.returncode} {run.stderr!r}")


def picture_size(path):
    with open(path, "rb") as f:
        head = f.read(32)
    if head[:2] == b"BM":
        width, height = struct.unpack("<ii", head[18:26])
        return "bmp", width, abs(height)
    if head[:8] == b"\x89PNG\r\n\x1a\n":
        width, height = struct.unpack(">II", head[16:24])
        return "png", width, height
    return "unknown", 0, 0


def bmp_has_colour(path, rgb, rows):
    """True when some pixel of the 24-bit BMP within the given top rows has exactly this colour."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack("<I", data[10:14])[0]
    width, height = struct.unpack("<ii", data[18:26])
    bits = struct.unpack("<H", data[28:30])[0]
    if bits != 24:
        return False
    stride = (width * 3 + 3) & ~3
    want = bytes((rgb[2], rgb[1], rgb[0]))
    for top_row in range(rows):
        row = height - 1 - top_row if height > 0 else top_row
        start = offset + row * stride
        line = data[start:start + width * 3]
        if any(line[i:i + 3] == want for i in range(0, len(line), 3)):
            return True
    return False


def bmp_rows(path):
    """The rows of a 24-bit BMP, top row first, each as bytes of B, G, R triples."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack("<I", data[10:14])[0]
    width, height = struct.unpack("<ii", data[18:26])
    assert struct.unpack("<H", data[28:30])[0] == 24
    stride = (width * 3 + 3) & ~3
    rows = [data[offset + r * stride:offset + r * stride + width * 3] for r in range(abs(height))]
    return rows[::-1] if height > 0 else rows


def test_scaled_snapshot(tool, data, work, script):
    """At --scale 2 every pixel of the picture becomes a 2 x 2 block: reduced by 2, the
    picture is the one of scale 1, telemetry and all. The trace does not change."""
    one, two = os.path.join(work, "one.bmp"), os.path.join(work, "two.bmp")
    plain = replay(tool, ["--data", data, "--snapshot", f"25={one}", "-"], script)
    scaled = replay(tool, ["--data", data, "--scale", "2", "--snapshot", f"25={two}", "-"], script)
    check(plain.returncode == 0 and scaled.returncode == 0, f"scaled snapshot: {scaled.stderr}")
    check(picture_size(two) == ("bmp", 1600, 1200), f"the scale 2 picture is {picture_size(two)}")
    check(plain.stdout == scaled.stdout, "--scale changed the trace")
    small, large = bmp_rows(one), bmp_rows(two)
    blocks = 0
    for y, row in enumerate(small):
        for half in (large[2 * y], large[2 * y + 1]):
            pixels = [half[i:i + 3] for i in range(0, len(half), 3)]
            blocks += pixels[0::2] == pixels[1::2] and b"".join(pixels[0::2]) == row
    check(blocks == 2 * len(small), f"{2 * len(small) - blocks} rows of the scale 2 picture are not scale 1's, doubled")


def test_snapshot(tool, data, png_built):
    script = "30 UP\n1 ESC\n"
    with tempfile.TemporaryDirectory() as work:
        bmp = os.path.join(work, "frame10.bmp")
        last = os.path.join(work, "last.bmp")
        args = ["--data", data, "--snapshot", f"10={bmp}", "--snapshot", f"31={last}"]
        png = os.path.join(work, "frame10.png")
        if png_built:
            args += ["--snapshot", f"10={png}"]
        run = replay(tool, args + ["-"], script)
        check(run.returncode == 0, f"snapshot run exited with {run.returncode}: {run.stderr}")
        check(picture_size(bmp) == ("bmp", 800, 600), f"frame 10 picture is {picture_size(bmp)}")
        check(picture_size(last) == ("bmp", 800, 600), "the Escape frame was not saved")
        # The telemetry of player 2's ship is printed in pure blue at the top left of the window.
        check(bmp_has_colour(bmp, (0, 0, 255), 100), "no telemetry in the saved picture")
        if png_built:
            check(picture_size(png) == ("png", 800, 600), f"PNG picture is {picture_size(png)}")
            # Colour type 2, plain RGB: with an alpha channel the unused byte of 32-bit
            # pixels would make the whole picture transparent.
            with open(png, "rb") as f:
                colour_type = f.read(26)[25]
            check(colour_type == 2, f"PNG colour type {colour_type}, not opaque RGB")
        # Presenting a frame changes nothing of the match.
        plain = replay(tool, ["--data", data, "-"], script)
        check(run.stdout == plain.stdout, "saving pictures changed the trace")
        test_scaled_snapshot(tool, data, work, script)


def test_rounds(tool, data):
    """A match of rounds: decided in the frame a ship is lost, the next round 210 frames
    later from the opening position, the last one ending the run 210 frames after it is
    won; the rounds come from the script's header or --rounds, and must not differ."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "ship_destroyed.keys")) as f:
        lost = f.read()  # player 1 is lost in frame 534
    plain = trace_of(tool, data, lost)
    check(all("round" not in f and "score" not in f for f in plain), "a plain match's trace has rounds in it")

    one = "# rounds: 1\n" + lost + "400\n"
    run = replay(tool, ["--data", data, "-"], one)
    check(run.returncode == 0, f"a match of one round exited {run.returncode}: {run.stderr}")
    frames = [json.loads(line) for line in run.stdout.splitlines()]
    check(len(frames) == 534 + 210, f"the match of one round ended after frame {len(frames)}, not 744")
    check(run.stderr.strip().endswith("result: player 2 wins 0 : 1"), f"its result: {run.stderr!r}")
    check([f["score"] for f in frames[532:534]] == [[0, 0], [0, 1]], "the round was not decided in frame 534")
    check(all(f["round"] == 1 for f in frames), "a match of one round went past round 1")
    check(plain == [{k: v for k, v in f.items() if k not in ("round", "score")} for f in frames[:len(plain)]],
          "rounds changed the frames of the match")
    given = replay(tool, ["--data", data, "--rounds", "1", "-"], lost + "400\n")
    check(given.returncode == 0 and given.stdout == run.stdout, "--rounds 1 plays otherwise than the header")

    differ = replay(tool, ["--data", data, "--rounds", "3", "-"], one)
    check(differ.returncode == 2 and differ.stdout == "" and
          "vorlanth-replay: --rounds: 3 differs from the script's rounds, 1 (see vorlanth-replay --help)" in differ.stderr,
          f"--rounds other than the script's: {differ.returncode} {differ.stderr!r}")
    stopped = replay(tool, ["--data", data, "--rounds", "2", "-"], "10\n1 ESC\n")
    check(stopped.returncode == 0 and stopped.stderr.strip() == "result: stopped at 0 : 0",
          f"Escape in round 1: {stopped.returncode} {stopped.stderr!r}")

    # The computer against itself to five rounds: a demonstration that ends by itself.
    demo = replay(tool, ["--data", data, "--quiet", "--cpu", "1", "--cpu", "2", "--rounds", "5", "-"], "60000\n")
    check(demo.returncode == 0 and re.fullmatch(r"result: player [12] wins (5 : [0-4]|[0-4] : 5)\n",
                                                                demo.stderr),
          f"--cpu 1 --cpu 2 --rounds 5: {demo.returncode} {demo.stderr!r}")

    with open(os.path.join(here, "rounds_restart.keys")) as f:
        two = trace_of(tool, data, f.read())
    check(two[742]["round"] == 1 and two[743]["round"] == 2, "round 2 did not start in frame 744")
    check(two[743]["rand"] > plain[0]["rand"], "the game's random numbers did not run on")
    # Round 2 plays the match's first 60 frames of keys from the opening position: its
    # ships and camera are the match's own frame by frame, while the rock is new.
    ships = lambda f: [o for o in f["objects"] if o["kind"] == 1]
    check([(o["x"], o["y"], o["heading"], o["hp"]) for o in ships(two[743])] ==
          [(213, 240, 0, 100), (426, 245, 3.1415926535897931, 100)], "round 2 does not open at the opening")
    for f in range(60):
        check(ships(two[744 + f]) == ships(plain[f]) and two[744 + f]["camera"] == plain[f]["camera"],
              f"frame {f + 1} of round 2 is not the match's frame {f + 1}")
    rock = lambda f: [(o["x"], o["y"], o["radius"]) for o in f["objects"] if o["kind"] == 3]
    check(rock(two[744]) != rock(plain[0]), "round 2's rock is the match's first")
    with tempfile.TemporaryDirectory() as work:
        recording = os.path.join(work, "r.keys")
        rec = replay(tool, ["--data", data, "--record", recording, "-"], one)
        with open(recording) as f:
            check(rec.returncode == 0 and "\n# rounds: 1\n" in f.read(), "a recording does not carry its rounds")
        again = replay(tool, ["--data", data, recording])
        check(again.stdout == run.stdout, "a recording of rounds replays otherwise")


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    what, tool, data = argv[1], argv[2], argv[3]
    for path in (tool, data):
        if not os.path.exists(path):
            print(f"{path} is missing: build the project first", file=sys.stderr)
            return 1
    if what == "golden":
        test_golden(tool, data, argv[4], argv[5])
    elif what == "twice":
        test_twice(tool, data, argv[4])
    elif what == "opening":
        test_opening(tool, data)
    elif what == "cli":
        test_cli(tool, data)
    elif what == "record":
        test_record(tool, data)
    elif what == "rounds":
        test_rounds(tool, data)
    elif what == "snapshot":
        test_snapshot(tool, data, argv[4] in ("1", "ON", "TRUE", "YES"))
    else:
        print(f"unknown test '{what}'", file=sys.stderr)
        return 2
    for text in failures:
        print("FAIL:", text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
