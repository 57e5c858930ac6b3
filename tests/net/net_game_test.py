#!/usr/bin/env python3
"""The game over the network: two headless players (vorlanth-replay --host and --join)
as real processes on loopback, one case per run:

    net_game_test.py --replay PATH --data PATH --relay PATH --fuzz PATH CASE

relay     each plays its own script through the relay (50-150 ms, a tenth lost): both
          traces are each other's and the straight replay's of the merged script (player
          1's keys from the host's script, player 2's from the joiner's); 700 frames within
          12 s of the match's first frame (to its summary), with rollbacks; a snapshot is
          the straight replay's picture
kill      one side killed: the other says so and exits 1 within 6 s (both ways round)
refused   different data files: both exit 1 naming them; no host there: the joiner
          exits 1 naming where it looked, after the 10 s a lossy link's connection may need
spectate  a spectator (the replay tool's --spectate) before the match and one joining
          during it trace and record the players' frames exactly
fuzz      over 100,000 bad datagrams at the host, while it waits and in a match
          played through the fuzzer: the match is still right
rounds    the computer on each side, --rounds 2: both end by themselves after the same
          frame with the same result, round 2 started on both, and each recording
          replays, without the option, to the trace; different --rounds refused on both

The match itself over a network that delays, loses and cuts, and Escape on one side,
are played in one process on the in-memory network by the match's tests; these are what
only real processes and datagrams show. Every process binds 127.0.0.1
(VORLANTH_NET_ADDRESS), and is stopped at the end.
"""

import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from net_script import OWN, SUMMARY, Failure, expect, random_frames, write_script

def free_port():
    """A UDP port on loopback that was free a moment ago."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def merged(host_frames, join_frames):
    return [({k for k in h if k in OWN[1]} | {k for k in j if k in OWN[2]})
            for h, j in zip(host_frames, join_frames)]


class Player:
    """One vorlanth-replay process; its standard error read as it comes, each line with
    the time it arrived."""

    def __init__(self, case, name, args, data=None):
        self.name = name
        self.trace = os.path.join(case.work, name + ".jsonl")
        self.lines = []
        env = dict(os.environ, VORLANTH_NET_ADDRESS="127.0.0.1")
        self.proc = subprocess.Popen([case.replay, "--data", data or case.data, "--trace", self.trace] + args,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     env=env, text=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append((time.monotonic(), line.rstrip("\n")))

    def wait(self, seconds):
        try:
            status = self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %s s: %s" % (self.name, seconds, self.stderr()))
        self.ended = time.monotonic()
        self.reader.join(5)
        return status

    def stderr(self):
        return "\n".join(line for _, line in self.lines)

    def said(self, text):
        """When a line holding text arrived, or None."""
        return next((t for t, line in self.lines if text in line), None)

    def summary(self):
        m = SUMMARY.search(self.stderr())
        expect(m, "%s printed no summary line: %r" % (self.name, self.stderr()))
        return dict(zip(("frames", "rollbacks", "deepest", "stalled", "round_trip"), map(int, m.groups())))

    def traced(self):
        with open(self.trace) as f:
            return f.read()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Case:
    def __init__(self, args, work):
        self.replay = args.replay
        self.data = args.data
        self.relay_path = args.relay
        self.fuzz_path = args.fuzz
        self.work = work
        self.players = []
        self.others = []

    def script(self, name, frames):
        path = os.path.join(self.work, name + ".keys")
        write_script(path, frames)
        return path

    def host(self, script, *extra, name="host"):
        """A host listening on a free port; another port when that one was taken meanwhile."""
        for _ in range(5):
            port = free_port()
            p = Player(self, name, ["--host", "--port", str(port)] + list(extra) + [script])
            self.players.append(p)
            deadline = time.monotonic() + 10
            while not p.said("waiting for player 2 on port %d" % port) and p.proc.poll() is None:
                expect(time.monotonic() < deadline, "the host did not start listening: %r" % p.stderr())
                time.sleep(0.02)
            if p.proc.poll() is None:
                return p, port
            p.wait(5)
            expect("cannot listen" in p.stderr(), "the host ended: %r" % p.stderr())
        raise Failure("no free port to listen on")

    def join(self, port, script, *extra, name="join", data=None):
        p = Player(self, name, ["--join", "127.0.0.1:%d" % port] + list(extra) + [script], data)
        self.players.append(p)
        return p

    def relay(self, to_port):
        r = subprocess.Popen([sys.executable, self.relay_path, "--to", str(to_port), "--max-seconds", "60"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.others.append(r)
        return int(r.stdout.readline())

    def straight(self, frames):
        path = self.script("merged", frames)
        done = subprocess.run([self.replay, "--data", self.data, path], capture_output=True, text=True, timeout=120)
        expect(done.returncode == 0, "the straight replay failed: %s" % done.stderr)
        return done.stdout

    def stop(self):
        for p in self.players:
            p.stop()
        for r in self.others:
            if r.poll() is None:
                if r.stdin:
                    r.stdin.close()  # the relay's signal to end
                try:
                    r.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    r.kill()
                    r.wait()


def played_alike(case, host, join, host_frames, join_frames, seconds=40):
    for p in (host, join):
        status = p.wait(seconds)
        expect(status == 0, "%s exited %d: %s" % (p.name, status, p.stderr()))
    frames = min(len(host_frames), len(join_frames))
    straight = case.straight(merged(host_frames, join_frames)[:frames])
    expect(straight.count("\n") == frames, "the straight replay traced %d frames" % straight.count("\n"))
    expect(host.traced() == join.traced(), "the two players' traces differ")
    expect(host.traced() == straight, "the network match's trace differs from the straight replay's")
    for p in (host, join):
        expect(p.summary()["frames"] == frames, "%s: %r" % (p.name, p.summary()))


def case_relay(case):
    hf, jf = random_frames(3, 700), random_frames(4, 700)
    shots = range(300, 700, 50)
    wanted = [w for f in shots for w in ("--snapshot", "%d=%s/host-%d.bmp" % (f, case.work, f))]
    host, port = case.host(case.script("host", hf), *wanted)
    relay_port = case.relay(port)
    join = case.join(relay_port, case.script("join", jf))
    played_alike(case, host, join, hf, jf)
    # The picture of a frame is that of its last run, as the straight replay draws it.
    subprocess.run([case.replay, "--data", case.data, "--quiet"] +
                   [w for f in shots for w in ("--snapshot", "%d=%s/straight-%d.bmp" % (f, case.work, f))] +
                   [os.path.join(case.work, "merged.keys")], check=True, timeout=60)
    for f in shots:
        with open("%s/host-%d.bmp" % (case.work, f), "rb") as a, open("%s/straight-%d.bmp" % (case.work, f), "rb") as b:
            expect(a.read() == b.read(), "the host's picture of frame %d is not the straight replay's" % f)
    for p, player in ((host, 1), (join, 2)):
        began = p.said("playing player %d" % player)
        expect(began, "%s did not say when its match began: %r" % (p.name, p.stderr()))
        # Up to the summary, printed as the match ends: the goodbye after it may wait a
        # little longer for the other side's last acknowledgement, which is not the match.
        ended = p.said("net: frames")
        expect(ended, "%s printed no summary line: %r" % (p.name, p.stderr()))
        took = ended - began
        expect(took <= 12.0, "%s: 700 frames through the relay took %.1f s" % (p.name, took))
        s = p.summary()
        expect(s["rollbacks"] > 0, "%s never rolled back: %r" % (p.name, s))
        expect(50 <= s["round_trip"] <= 400, "%s: round trip %d ms through the relay" % (p.name, s["round_trip"]))
        print("%s: 700 frames in %.1f s, %r" % (p.name, took, s))


def case_kill(case):
    for victim in ("join", "host"):
        host, port = case.host(case.script("host", random_frames(7, 5000)), name="host-" + victim)
        join = case.join(port, case.script("join", random_frames(8, 5000)), name="join-" + victim)
        deadline = time.monotonic() + 10
        while not (host.said("playing") and join.said("playing")):
            expect(time.monotonic() < deadline, "the match did not begin: %r %r" % (host.stderr(), join.stderr()))
            time.sleep(0.05)
        time.sleep(1)
        dead, survivor = (join, host) if victim == "join" else (host, join)
        expect(survivor.proc.poll() is None, "%s ended early: %s" % (survivor.name, survivor.stderr()))
        dead.proc.send_signal(signal.SIGKILL)
        killed_at = time.monotonic()
        status = survivor.wait(10)
        took = survivor.ended - killed_at
        expect(status == 1, "%s exited %d after the other was killed" % (survivor.name, status))
        expect("lost the other game" in survivor.stderr(), survivor.stderr())
        expect(took <= 6.0, "%s took %.1f s to notice" % (survivor.name, took))
        dead.wait(5)


def case_refused(case):
    other = os.path.join(case.work, "other.dat")
    shutil.copy(case.data, other)
    with open(other, "ab") as f:
        f.write(b"\0")  # past the last entry: it loads the same, but it is another file
    frames = random_frames(9, 300)
    host, port = case.host(case.script("host", frames))
    join = case.join(port, case.script("join", frames), data=other)
    for p in (host, join):
        status = p.wait(10)
        expect(status == 1, "%s exited %d: %s" % (p.name, status, p.stderr()))
        expect("the two data files differ" in p.stderr(), "%s said %r" % (p.name, p.stderr()))

    nobody = free_port()
    lonely = case.join(nobody, case.script("lonely", frames), name="lonely")
    started = time.monotonic()
    status = lonely.wait(15)
    expect(status == 1, "the joiner with no host exited %d" % status)
    expect("cannot reach the other game at 127.0.0.1:%d" % nobody in lonely.stderr(), lonely.stderr())
    # The time ENet's resends of a lost request need, and a little more.
    expect(lonely.ended - started <= 11.5, "the joiner took %.1f s to give up" % (lonely.ended - started))
    expect(not os.path.exists(lonely.trace), "the joiner that never played left its trace")

    # A port already taken: the message names the option, the port and the reason.
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as taken:
        taken.bind(("127.0.0.1", 0))
        port = taken.getsockname()[1]
        second = Player(case, "second", ["--host", "--port", str(port), case.script("second", frames)])
        case.players.append(second)
        status = second.wait(10)
    expect(status == 1, "a host on a port in use exited %d" % status)
    wanted = "vorlanth-replay: --host: cannot listen on port %d: address in use" % port
    expect(wanted in second.stderr(), "a host on a port in use said %r" % second.stderr())
    expect(not os.path.exists(second.trace), "the host that never played left its trace")


def case_fuzz(case):
    hf, jf = random_frames(10, 1400), random_frames(11, 1400)
    host, port = case.host(case.script("host", hf))
    fuzz = subprocess.Popen([case.fuzz_path, "--to", str(port), "--proxy", "--bursts", "1250", "--per-frame", "60",
                             "--seed", "5", "--max-seconds", "100"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    case.others.append(fuzz)
    line = fuzz.stdout.readline()
    expect(line.strip().isdigit(), "the fuzzer gave no port: %r" % line)
    join = case.join(int(line), case.script("join", jf))
    played_alike(case, host, join, hf, jf, seconds=80)
    try:
        out, err = fuzz.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the fuzzer did not end")
    expect(fuzz.returncode == 0, "the fuzzer failed (%d): %s" % (fuzz.returncode, err))
    m = re.search(r"fuzz: (\d+) datagrams .* third connections (\d+)", out)
    expect(m and int(m.group(1)) >= 100000, "too few datagrams: %r" % out)
    expect(int(m.group(2)) == 0, "a third machine connected: %r" % out)
    print(out.strip())


def case_rounds(case):
    idle = [set()] * 20000  # far longer than the match: it must end by itself
    records = {name: os.path.join(case.work, name + "-record.keys") for name in ("host", "join")}
    host, port = case.host(case.script("host", idle), "--cpu", "1:normal", "--cpu-seed", "2", "--rounds", "2",
                           "--record", records["host"])
    join = case.join(port, case.script("join", idle), "--cpu", "2:easy", "--cpu-seed", "2", "--rounds", "2",
                     "--record", records["join"], "--input-delay", "3")
    for p in (host, join):
        status = p.wait(150)
        expect(status == 0, "%s exited %d: %s" % (p.name, status, p.stderr()))
        expect("the other player ended the match" not in p.stderr(), "%s: %s" % (p.name, p.stderr()))
    expect(host.traced() == join.traced(), "the two players' traces differ")
    lines = host.traced().splitlines()
    expect(len(lines) < len(idle), "the match did not end by itself")
    rounds = [re.search(r'"round":(\d+),"score":\[(\d+),(\d+)\]', line).groups() for line in lines]
    expect(rounds[0] == ("1", "0", "0"), "the match began at %r" % (rounds[0],))
    expect(any(r[0] == "2" for r in rounds), "round 2 never started")
    last = tuple(map(int, rounds[-1][1:]))
    expect(max(last) == 2, "the match ended at %r" % (last,))
    winner = 1 if last[0] == 2 else 2
    result = "result: player %d wins %d : %d" % ((winner,) + last)
    for p in (host, join):
        expect(p.said(result), "%s did not say %r: %s" % (p.name, result, p.stderr()))
        expect(p.summary()["frames"] == len(lines), "%s: %r" % (p.name, p.summary()))
    for name, path in records.items():
        with open(path) as f:
            expect("# rounds: 2\n" in f.read(), "the %s's recording does not carry its rounds" % name)
        done = subprocess.run([case.replay, "--data", case.data, path], capture_output=True, text=True, timeout=120)
        expect(done.returncode == 0, "replaying the %s's recording failed: %s" % (name, done.stderr))
        expect(done.stdout == host.traced(), "the %s's recording replays to another trace" % name)
        expect(result in done.stderr, "the replay of the %s's recording said %r" % (name, done.stderr))

    frames = random_frames(12, 300)
    host, port = case.host(case.script("host3", frames), "--rounds", "3", name="host-3")
    join = case.join(port, case.script("join2", frames), name="join-none")
    for p, says in ((host, "(--rounds 3 here, no rounds there)"), (join, "(no rounds here, --rounds 3 there)")):
        status = p.wait(10)
        expect(status == 1, "%s exited %d: %s" % (p.name, status, p.stderr()))
        expect("the two games play different rounds " + says in p.stderr(), "%s said %r" % (p.name, p.stderr()))


def case_spectate(case):
    hf, jf = random_frames(13, 700), random_frames(14, 700)
    host_rec = os.path.join(case.work, "host-record.keys")
    host, port = case.host(case.script("host", hf), "--record", host_rec)
    watchers = []

    def watch(name):
        rec = os.path.join(case.work, name + "-record.keys")
        p = Player(case, name, ["--spectate", "127.0.0.1:%d" % port, "--record", rec])
        p.record = rec
        case.players.append(p)
        watchers.append(p)

    watch("before")
    join = case.join(port, case.script("join", jf))
    deadline = time.monotonic() + 10
    while not host.said("playing player 1"):
        expect(time.monotonic() < deadline, "the match did not begin: %r" % host.stderr())
        time.sleep(0.05)
    time.sleep(4)
    watch("during")
    played_alike(case, host, join, hf, jf)

    def frames_of(path):
        with open(path) as f:
            return [line for line in f if not line.startswith("#")]

    for w in watchers:
        status = w.wait(20)
        expect(status == 0, "%s exited %d: %s" % (w.name, status, w.stderr()))
        expect(w.traced() == host.traced(), "%s traced other frames than the players" % w.name)
        expect(frames_of(w.record) == frames_of(host_rec), "%s recorded other frames than the host" % w.name)
        m = re.search(r"net: frames 700, watched ([0-9.]+) frames behind the players on average, (\d+) at most",
                      w.stderr())
        expect(m, "%s printed no net line: %r" % (w.name, w.stderr()))
        print("%s: %s" % (w.name, m.group(0)))


CASES = {"spectate": case_spectate, "relay": case_relay, "kill": case_kill, "refused": case_refused, "fuzz": case_fuzz,
         "rounds": case_rounds}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--relay", required=True)
    parser.add_argument("--fuzz", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="vorlanth-netgame-") as work:
        case = Case(args, work)
        try:
            CASES[args.case](case)
        except Failure as e:
            print("FAIL %s: %s" % (args.case, e), file=sys.stderr)
            return 1
        finally:
            case.stop()
    print("ok %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
