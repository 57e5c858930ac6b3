#!/usr/bin/env python3
"""Two real processes of the toy network player on loopback, one case per run:

    net_play_test.py --toy PATH --fuzz PATH [--relay PATH] CASE

refused   different data files or versions: both exit 1 naming the difference
fuzz      over 100,000 bad datagrams at a host, before and during a match: the match is still right
losses    through the relay's loss patterns (a 4 s blackout, six in a row lost every
          second, a 30 s match at 300 ms and 30 % lost): the match completes, identical
          on both sides; a 7 s blackout ends both within 6 s of its start
stall     a peer that stops its moves but goes on sending (pings, inputs without keys)
          is ended by the other within 6 s, which says so
handshakes  20 matches through the relay at 50-150 ms and 20 % lost: at least 19 begin
spectators  sixteen spectators before the match (more than the host's connections for
          players), one halted, two joining during it, one through the relay: every
          one that stays traces the players' frames exactly; the players' match takes
          within 2 % of the time it takes without them

Matches over a network that delays, loses and cuts are played on the in-memory network
by the session's tests, on a clock of their own; these are what only real datagrams show:
ENet's own resends and time limits, through the relay on loopback (tests/net/udp_relay.py).
Every process binds 127.0.0.1 on a port the system chose, and is stopped at the end.
"""

import argparse
import os
import re
import signal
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
        self.relay_path = args.relay
        self.work = work
        self.players = []
        self.relays = []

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

    def spectate(self, port, name):
        p = Player(self.work, name, [self.toy, "--spectate", "127.0.0.1:%d" % port])
        self.players.append(p)
        return p

    def relay(self, to_port, *extra):
        r = subprocess.Popen([sys.executable, self.relay_path, "--to", str(to_port), "--max-seconds", "90"] + list(extra),
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.relays.append(r)
        return r, int(r.stdout.readline())

    def straight(self, seeds, frames):
        path = os.path.join(self.work, "straight.trace")
        subprocess.run([self.toy, "--straight", seeds, "--frames", str(frames), "--trace", path], check=True)
        with open(path) as f:
            return f.read().splitlines()

    def stop(self):
        for p in self.players:
            p.stop()
        for r in self.relays:
            if r.poll() is None:
                r.stdin.close()  # the relay's signal to end
                try:
                    r.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    r.kill()
                    r.wait()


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


# name, the relay's arguments, frames, whether the match completes
LOSS_PATTERNS = [
    ("a 4 s blackout", ["--blackout", "3:4", "--loss", "0"], 700, True),
    ("six lost in a row each way every second", ["--burst", "6:1", "--loss", "0"], 700, True),
    ("300 ms and 30 % lost for 30 s", ["--min-ms", "300", "--max-ms", "300", "--loss", "0.3"], 900, True),
    ("a 7 s blackout", ["--blackout", "3:7", "--loss", "0"], 5000, False),
]


def case_losses(case):
    for n, (name, relay_args, frames, completes) in enumerate(LOSS_PATTERNS):
        host, port = case.host("--keys", "11", "--frames", str(frames), name="host%d" % n)
        _, relay_port = case.relay(port, *relay_args)
        join = case.join(relay_port, "--keys", "22", "--frames", str(frames), name="join%d" % n)
        if completes:
            for p in (host, join):
                status = p.wait(60)
                expect(status == 0, "%s: %s exited %d: %s" % (name, p.name, status, p.stderr()))
            expect(host.lines() == join.lines(), "%s: the two sides' frames differ" % name)
            expect(host.lines() == case.straight("11,22", frames), "%s: the frames differ from the straight run" % name)
            print("%s: %s; took %.1f s" % (name, host.summary(), time.monotonic() - join.started))
        else:
            for p in (host, join):
                status = p.wait(20)
                took = time.monotonic() - join.started
                expect(status == 1, "%s: %s exited %d" % (name, p.name, status))
                expect("nothing heard from it for 5 seconds" in p.stderr(), "%s: %s" % (name, p.stderr()))
                # The blackout begins 3 s after the joiner's first datagram.
                expect(took <= 3 + 6 + 0.5, "%s: %s ended %.1f s after the joiner began" % (name, p.name, took))
            print("%s: both ended %.1f s after the joiner began" % (name, took))


def case_stall(case):
    for mode in ("pings", "no-keys"):
        host, port = case.host("--keys", "11", name="host-" + mode)
        # Frame 140: two seconds into the match.
        peer = case.join(port, "--keys", "22", "--stall-after", "140", "--stall", mode, name="peer-" + mode)
        status = host.wait(15)
        took = time.monotonic() - peer.started
        expect(status == 1, "%s: the host exited %d" % (mode, status))
        expect("it stopped sending its moves for 5 seconds" in host.stderr(), "%s: %s" % (mode, host.stderr()))
        expect(2 + 5 - 0.5 <= took <= 2 + 6 + 0.5, "%s: the host ended %.1f s after the peer began" % (mode, took))
        peer.wait(10)  # it goes once the host has gone
        print("%s: ended %.1f s after the peer began" % (mode, took))


def case_handshakes(case):
    began, runs, waits = 0, 20, []
    for batch in range(4):
        pairs = []
        for k in range(runs // 4):
            n = batch * (runs // 4) + k
            host, port = case.host("--keys", "11", "--frames", "35", name="hh%d" % n)
            _, relay_port = case.relay(port, "--min-ms", "50", "--max-ms", "150", "--loss", "0.2", "--seed", str(n + 1))
            pairs.append((host, case.join(relay_port, "--keys", "22", "--frames", "35", name="hj%d" % n)))
        for host, join in pairs:
            statuses = [p.wait(30) for p in (host, join)]
            if statuses == [0, 0] and host.lines() == join.lines():
                began += 1
                waits.append(time.monotonic() - join.started)
            else:
                print("a handshake failed: %r %r" % (host.stderr(), join.stderr()))
    expect(began >= 19, "only %d of %d handshakes through the relay began a match" % (began, runs))
    print("handshakes: %d of %d began; a whole 35-frame match took %.1f s at most" % (began, runs, max(waits)))


def match_seconds(p):
    m = re.search(r"match: (\d+) frames in ([0-9.]+) s", p.stderr())
    expect(m, "%s did not say how long its match took: %r" % (p.name, p.stderr()))
    return float(m.group(2))


def case_spectators(case):
    frames = 700
    host, port = case.host("--keys", "11", "--frames", str(frames), name="alone-host")
    join = case.join(port, "--keys", "22", "--frames", str(frames), name="alone-join")
    for p in (host, join):
        expect(p.wait(30) == 0, "%s: %s" % (p.name, p.stderr()))
    alone = match_seconds(host)

    host, port = case.host("--keys", "11", "--frames", str(frames))
    early = [case.spectate(port, name="early%d" % n) for n in range(16)]
    halted = case.spectate(port, name="halted")
    time.sleep(1)
    halted.proc.send_signal(signal.SIGSTOP)  # connected, then reads nothing more
    join = case.join(port, "--keys", "22", "--frames", str(frames))
    time.sleep(3)
    _, relay_port = case.relay(port)
    late = [case.spectate(port, name="late"), case.spectate(relay_port, name="late-relayed")]
    for p in (host, join):
        expect(p.wait(30) == 0, "%s exited otherwise: %s" % (p.name, p.stderr()))
    straight = case.straight("11,22", frames)
    expect(host.lines() == straight and join.lines() == straight, "the players' frames differ from the straight run")
    for s in early + late:
        expect(s.wait(15) == 0, "%s exited otherwise: %s" % (s.name, s.stderr()))
        expect(s.lines() == straight, "%s traced other frames than the players" % s.name)
        expect("watched" in s.stderr(), "%s printed no net line: %r" % (s.name, s.stderr()))
    halted.proc.send_signal(signal.SIGCONT)
    watched = match_seconds(host)
    expect(abs(watched - alone) <= 0.02 * alone, "the match took %.2f s with spectators, %.2f s without" % (watched, alone))
    print("700 frames: %.2f s alone, %.2f s with 19 spectators; %s" % (alone, watched,
          re.search(r"net: .*", late[1].stderr()).group(0)))


CASES = {"spectators": case_spectators, "refused": case_refused, "fuzz": case_fuzz, "losses": case_losses, "stall": case_stall,
         "handshakes": case_handshakes}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--toy", required=True)
    parser.add_argument("--fuzz", required=True)
    parser.add_argument("--relay", help="udp_relay.py, for the cases through the relay")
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
