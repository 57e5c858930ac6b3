#!/usr/bin/env python3
"""Plays the golden key scripts, random fights and the computer's fights once with the
default environment and once with another, and checks that every frame of every trace
is the same, byte for byte.

  same_bits_test.py --replay TOOL --data DAT --golden DIR [--arena TOOL] [--probe TOOL] MODE

MODE libm:     GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX512F, the C library's plain
               code, as on a processor without FMA. Skipped (status 77) where it does not
               change the C library's own sin, cos and atan2, as the probe shows.
MODE baseline: VORLANTH_CPU=baseline, the game's own plain paths.
"""

import argparse
import concurrent.futures
import gzip
import hashlib
import os
import subprocess
import sys
import tempfile

TUNABLE = "glibc.cpu.hwcaps=-AVX2,-FMA,-AVX512F"
# Past the 1,287 to 2,939 frames after which the C library's variants took fights apart.
FIGHT_FRAMES = 3000


def frame_digests(stream):
    """One digest for each line (frame) of a trace."""
    return [hashlib.sha256(line).digest() for line in stream]


def trace_of(argv, env):
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, env=env)
    digests = frame_digests(proc.stdout)
    if proc.wait() != 0:
        raise RuntimeError("%s exited with %d" % (" ".join(argv), proc.returncode))
    return digests


def stored_trace(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return frame_digests(f)


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "frame %d differs" % (i + 1)
    if len(a) != len(b):
        return "%d frames, and %d" % (len(a), len(b))
    return None


def probe_differs(probe, other_env):
    default = subprocess.run([probe], capture_output=True, check=True).stdout
    changed = subprocess.run([probe], capture_output=True, check=True, env=other_env).stdout
    return default != changed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--golden", required=True)
    parser.add_argument("--arena")
    parser.add_argument("--probe")
    parser.add_argument("mode", choices=["libm", "baseline"])
    args = parser.parse_args()

    default_env = dict(os.environ)
    default_env.pop("GLIBC_TUNABLES", None)
    default_env.pop("VORLANTH_CPU", None)
    other_env = dict(default_env)
    if args.mode == "libm":
        other_env["GLIBC_TUNABLES"] = TUNABLE
        if not args.probe or not probe_differs(args.probe, other_env):
            print("skipped: GLIBC_TUNABLES=%s leaves the C library's sin, cos and atan2 as they are here "
                  "(a processor without FMA and AVX2, or a C library that ignores the tunable)" % TUNABLE)
            return 77
        print("GLIBC_TUNABLES=%s changes the C library's own sin, cos and atan2 here" % TUNABLE)
    else:
        other_env["VORLANTH_CPU"] = "baseline"
    other_name = "GLIBC_TUNABLES=" + TUNABLE if args.mode == "libm" else "VORLANTH_CPU=baseline"

    work = tempfile.mkdtemp(prefix="vorlanth-bits-")
    replay = [args.replay, "--data", args.data, "--trace", "-"]
    jobs = []  # (name, argv, stored trace or None)
    for name in sorted(os.listdir(args.golden)):
        if name.endswith(".keys"):
            base = os.path.join(args.golden, name[:-5])
            stored = next((p for p in (base + ".jsonl", base + ".jsonl.gz") if os.path.exists(p)), None)
            jobs.append((name, replay + [base + ".keys"], stored))

    idle = os.path.join(work, "idle.keys")
    with open(idle, "w") as f:
        f.write("%d\n" % FIGHT_FRAMES)
    for levels, seed in ((("hard", "normal"), 5), (("easy", "hard"), 9)):
        argv = replay + ["--cpu", "1:" + levels[0], "--cpu", "2:" + levels[1], "--cpu-seed", str(seed), idle]
        jobs.append(("computer %s against %s, seed %d" % (levels + (seed,)), argv, None))

    if args.arena:
        # Random keys for both players, recorded once: the keys do not depend on the match.
        for seed in (3, 11):
            script = os.path.join(work, "fight_%d.keys" % seed)
            subprocess.run([args.arena, "--data", args.data, "--p1", "random", "--p2", "random", "--seed", str(seed),
                            "--frames", str(FIGHT_FRAMES), "--record", script],
                           check=True, stdout=subprocess.DEVNULL, env=default_env)
            jobs.append(("random fight, seed %d" % seed, replay + [script], None))

    def run(job):
        name, argv, stored = job
        ours = trace_of(argv, default_env)
        theirs = trace_of(argv, other_env)
        problems = []
        if stored is not None:
            d = first_difference(stored_trace(stored), ours)
            if d:
                problems.append("default against the stored trace: " + d)
        d = first_difference(ours, theirs)
        if d:
            problems.append("default against %s: %s" % (other_name, d))
        return name, len(ours), problems

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for name, frames, problems in pool.map(run, jobs):
            if problems:
                failed = True
                for p in problems:
                    print("%s: %s" % (name, p))
            else:
                print("%s: %d frames the same" % (name, frames))
    for f in os.listdir(work):
        os.remove(os.path.join(work, f))
    os.rmdir(work)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
