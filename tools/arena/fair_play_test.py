#!/usr/bin/env python3
"""The computer plays fairly, through the replay tool itself: a match it played with
--cpu and --record, replayed from the recording without --cpu, gives the same trace
byte for byte; the same script, levels and seed give the same match and another seed
another one; and the script's keys of a computer player change nothing.

    fair_play_test.py BUILD_DIR
"""

import os
import random
import subprocess
import sys
import tempfile

FRAMES = 1000
PLAYER_KEYS = {1: ["W", "S", "A", "D", "H"], 2: ["UP", "DOWN", "LEFT", "RIGHT", "SPACE"]}


def random_script(player, seed, frames=FRAMES):
    """A person at random: each of the player's keys flips now and then."""
    rng = random.Random(seed)
    held = set()
    lines = []
    for _ in range(frames):
        for k in PLAYER_KEYS[player]:
            if rng.random() < 0.05:
                held ^= {k}
        lines.append("1 " + " ".join(sorted(held)))
    return "\n".join(lines) + "\n"


def with_keys(script, keys):
    """The same script with keys held in every frame as well."""
    return "".join(line + " " + " ".join(keys) + "\n" for line in script.splitlines())


def main():
    build = sys.argv[1]
    replay = os.path.join(build, "vorlanth-replay")
    data = os.path.join(build, "vorlanth.dat")
    failures = []

    def fail(text):
        failures.append(text)

    with tempfile.TemporaryDirectory() as tmp:
        def write(name, text):
            path = os.path.join(tmp, name)
            with open(path, "w", encoding="ascii") as f:
                f.write(text)
            return path

        def run(tag, script, extra):
            trace = os.path.join(tmp, tag + ".jsonl")
            done = subprocess.run([replay, "--data", data, "--trace", trace, "--frames", str(FRAMES)] + extra +
                                  [script], capture_output=True, text=True, check=False)
            if done.returncode != 0:
                fail(f"{tag}: status {done.returncode}: {done.stderr.strip()}")
                return b""
            with open(trace, "rb") as f:
                return f.read()

        blank = write("blank.keys", f"{FRAMES}\n")
        person1 = write("person1.keys", random_script(1, 11))
        person2 = write("person2.keys", random_script(2, 12))
        matches = [
            ("hard-against-a-person", person1, ["--cpu", "2:hard"]),
            ("a-person-against-easy", person2, ["--cpu", "1:easy"]),
            ("normal-against-hard", blank, ["--cpu", "1:normal", "--cpu", "2:hard"]),
        ]
        for tag, script, cpu in matches:
            recording = os.path.join(tmp, tag + ".keys")
            played = run(tag, script, cpu + ["--cpu-seed", "3", "--record", recording])
            if not played:
                continue
            traced = played.count(b"\n")
            if traced != FRAMES:
                fail(f"{tag}: {traced} frames traced, not {FRAMES}")
            # The recording alone, without the computer, is the same match.
            if run(tag + "-replayed", recording, []) != played:
                fail(f"{tag}: the recording replayed without --cpu is not the match that was played")
            if run(tag + "-again", script, cpu + ["--cpu-seed", "3"]) != played:
                fail(f"{tag}: the same script, levels and seed played another match")
            if run(tag + "-seed4", script, cpu + ["--cpu-seed", "4"]) == played:
                fail(f"{tag}: seeds 3 and 4 played the same match")
            # Without the computer the script's own keys play: another match.
            if run(tag + "-people", script, []) == played:
                fail(f"{tag}: the computer changed nothing")

        # Keys the script holds for a computer player are not played.
        plain = run("script-keys", person2, ["--cpu", "1:normal"])
        held = run("script-keys-held", write("person2-and-1.keys", with_keys(open(person2).read(), ["W", "A", "H"])),
                   ["--cpu", "1:normal"])
        if not plain or plain != held:
            fail("the script's keys of the computer's player changed the match")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
