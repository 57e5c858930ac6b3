#!/usr/bin/env python3
"""Two real processes of the toy network player on loopback, one case per run:

    net_play_test.py --toy PATH --fuzz PATH CASE

refused   different data files or versions: both exit 1 naming the difference
fuzz      over 100,000 bad datagrams at a host, before and during a match: the match is still right

Matches over a network that delays, loses and cuts are played on the in-memory network
by the session's tests, on a clock of their own; these are what only real datagrams show.
Every process binds 127.0.0.1 on a port the system chose, and is stopped at the end.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

class Player:
    """One toy process, its output in files."""

    def __init__(self, work, name, argv):
        self.name = name
        self.err_path = os.path.join(work, name + ".err")
        self.trace = os.path.join(work, name + ".trace")
        self.started = time.monotonic()
        with open(self.err_path, "w") as err:
            self.proc = subprocess.Popen(argv + ["--trace", self.trace, "--max-seconds", "60"],
                                         stdout=subprocess.DEVNULL, stderr=err)

    def wait(self, seconds):
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise AssertionError("%s did not end within %s s" % (self.name, seconds))

    def stderr(self):
        with open(self.err_path) as f:
            return f.read()

    def lines(self):
        with open(self.trace) as f:
            return f.read().splitlines()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Case:
    def __init__(self, args, work):
        self.toy = args.toy
        self.fuzz_path = args.fuzz
        self.work = work
        self.players = []

    def host(self, *extra, name="host"):
        port_file = os.path.join(self.work, name + ".port")
        p = Player(self.work, name, [self.toy, "--host", "--port", "0", "--port-file", port_file] + list(extra))
        self.players.append(p)
        deadline = time.monotonic() + 10
        while not os.path.exists(port_file):
            if p.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("the host did not start listening: %r" % p.stderr())
            time.sleep(0.02)
        with open(port_file) as f:
            return p, int(f.read())

    def join(self, port, *extra, name="join"):
        p = Player(self.work, name, [self.toy, "--join", "127.0.0.1:%d" % port] + list(extra))
        self.players.append(p)
        return p

    def straight(self, seeds, frames):
        path = os.path.join(self.work, "straight.trace")
        subprocess.run([self.toy, "--straight", seeds, "--frames", str(frames), "--trace", path], check=True)
        with open(path) as f:
            return f.read().splitlines()

    def stop(self):
        for p in self.players:
            p.stop()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def case_refused(case):
    a = os.path.join(case.work, "a.dat")
    b = os.path.join(case.work, "b.dat")
    with open(a, "wb") as f:
        f.write(b"data" * 1000)
    with open(b, "wb") as f:
        f.write(b"data" * 999 + b"datb")
    checks = [
        (["--data", a], ["--data", b], "the two data files differ", "the two data files differ"),
        (["--version", "1.0"], ["--version", "1.1"], "the other game is version 1.1, this one 1.0",
         "the other game is version 1.0, this one 1.1"),
    ]
    for n, (host_args, join_args, host_says, join_says) in enumerate(checks):
        host, port = case.host(*host_args, name="host%d" % n)
        join = case.join(port, *join_args, name="join%d" % n)
        for p, says in ((host, host_says), (join, join_says)):
            status = p.wait(10)
            expect(status == 1, "%s exited %d" % (p.name, status))
            expect(says in p.stderr(), "%s said %r" % (p.name, p.stderr()))


def case_fuzz(case):
    host, port = case.host("--keys", "11", "--frames", "1400")
    fuzz_trace = os.path.join(case.work, "fuzz.trace")
    fuzz = subprocess.run([case.fuzz_path, "--to", str(port), "--keys", "22", "--frames", "1400", "--seed", "5",
                           "--trace", fuzz_trace], capture_output=True, text=True, timeout=120)
    expect(fuzz.returncode == 0, "the fuzzer's match failed (%d): %s" % (fuzz.returncode, fuzz.stderr))
    status = host.wait(30)
    expect(status == 0, "the host exited %d: %s" % (status, host.stderr()))
    m = re.search(r"fuzz: (\d+) datagrams .* third connections (\d+)", fuzz.stdout)
    expect(m and int(m.group(1)) >= 100000, "too few datagrams: %r" % fuzz.stdout)
    expect(int(m.group(2)) == 0, "a third machine connected: %r" % fuzz.stdout)
    refused = int(re.search(r"refused (\d+)", host.stderr()).group(1))
    expect(refused >= 10000, "the host refused only %d messages: the fuzz did not reach it" % refused)
    straight = case.straight("11,22", 1400)
    with open(fuzz_trace) as f:
        expect(f.read().splitlines() == straight, "the fuzzer's frames differ from the straight run")
    expect(host.lines() == straight, "the host's frames differ from the straight run")
    print(fuzz.stdout.strip(), "; host refused", refused)


CASES = {"refused": case_refused, "fuzz": case_fuzz}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--toy", required=True)
    parser.add_argument("--fuzz", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="vorlanth-net-") as work:
        case = Case(args, work)
        try:
            CASES[args.case](case)
        except AssertionError as e:
            print("FAIL %s: %s" % (args.case, e), file=sys.stderr)
            return 1
        finally:
            case.stop()
    print("ok %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
