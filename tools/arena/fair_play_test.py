#!/usr/bin/env python3
"""The computer plays fairly: a match it played, recorded as the keys both sides held
and replayed without it by the replay tool, gives the same trace byte for byte; the
same pilots and seed give the same match, another seed another one.

    fair_play_test.py BUILD_DIR
"""

import os
import subprocess
import sys
import tempfile


def main():
    build = sys.argv[1]
    match = os.path.join(build, "vorlanth-arena-match")
    replay = os.path.join(build, "vorlanth-replay")
    data = os.path.join(build, "vorlanth.dat")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        def play(p1, p2, seed, tag):
            keys = os.path.join(tmp, tag + ".keys")
            trace = os.path.join(tmp, tag + ".jsonl")
            subprocess.run([match, "--data", data, "--p1", p1, "--p2", p2, "--seed", str(seed), "--frames", "1000",
                            "--record", keys, "--trace", trace], check=True, stdout=subprocess.DEVNULL)
            return keys, trace

        for p1, p2 in [("hard", "random"), ("easy", "normal"), ("random", "hard")]:
            tag = p1 + "-" + p2
            keys, trace = play(p1, p2, 3, tag)
            replayed = os.path.join(tmp, tag + ".replayed.jsonl")
            subprocess.run([replay, "--data", data, "--trace", replayed, keys], check=True)
            with open(trace, "rb") as a, open(replayed, "rb") as b:
                played, seen = a.read(), b.read()
            if not played or played != seen:
                failures.append(f"{tag}: the replayed keys do not give the match that was played")
            _, again = play(p1, p2, 3, tag + "-again")
            with open(again, "rb") as f:
                if f.read() != played:
                    failures.append(f"{tag}: the same pilots and seed played another match")
            _, other = play(p1, p2, 4, tag + "-seed4")
            with open(other, "rb") as f:
                if f.read() == played:
                    failures.append(f"{tag}: seeds 3 and 4 played the same match")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
