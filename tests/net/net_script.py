"""What the network tests share: the keys, the network summary line, random key
scripts in which each player holds keys for a few frames at a time, and the failure a
check raises."""

import random
import re

SUMMARY = re.compile(r"net: frames (\d+), rollbacks (\d+), deepest (\d+), stalled (\d+), round trip (\d+) ms")
KEYS = ["W", "S", "A", "D", "H", "UP", "DOWN", "LEFT", "RIGHT", "SPACE"]
OWN = {1: KEYS[:5], 2: KEYS[5:]}


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def random_frames(seed, frames):
    """Per frame, a set of keys: each player's held for a few frames at a time, so that
    a prediction is mostly right and sometimes wrong."""
    rng = random.Random(seed)
    out = []
    held = {1: set(), 2: set()}
    for _ in range(frames):
        for p in (1, 2):
            if rng.random() < 0.08:
                held[p] = {k for k in OWN[p] if rng.random() < 0.35}
        out.append(held[1] | held[2])
    return out


def write_script(path, frames):
    """frames as a key script, one line per run of equal keys."""
    lines = []
    for keys in frames:
        words = sorted(keys, key=lambda k: (KEYS + ["ESC"]).index(k))
        if lines and lines[-1][1] == words:
            lines[-1][0] += 1
        else:
            lines.append([1, words])
    with open(path, "w") as f:
        for count, words in lines:
            f.write(" ".join([str(count)] + words) + "\n")
