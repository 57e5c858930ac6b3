#!/usr/bin/env python3
"""The game over a network of its own: two network namespaces, each with its own
address, joined through a third that holds two bridges and, between them, a delay made
by Debian's vde_switch and wirefilter (this kernel has no netem); datagrams are lost by
nftables rules in the joiner's namespace, both ways. The host (the replay tool's
headless player) listens on every address of its namespace; the joiner reaches it by
that namespace's address.

    net_namespace_test.py --replay PATH --data PATH [--quick]

handshakes  20 matches of 35 frames at 50-150 ms each way and 20 % lost each way: at
            least 19 begin and end, both sides alike
match       a match of 30 s (900 frames) at 300 ms each way and 30 % lost each way:
            it completes, both traces identical and the straight replay's

Needs root, ip, nft, vde_switch and wirefilter (tools/install-deps.sh installs them):
without them it says why and exits 77, which CTest counts as skipped. Every namespace,
bridge, tap and process it makes is gone at its end, failure or not; the names carry
this run's own tag, so two runs never meet.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from net_script import OWN, SUMMARY, Failure, expect, random_frames, write_script

SKIP = 77


def run(*cmd, check=True):
    done = subprocess.run(list(cmd), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=30)
    if check and done.returncode != 0:
        raise Failure("%s: %s" % (" ".join(cmd), done.stderr.strip()))
    return done


def missing():
    """Why this machine cannot run the test, or None."""
    if os.geteuid() != 0:
        return "not root: network namespaces need root"
    for tool in ("ip", "nft", "vde_switch", "wirefilter"):
        if not shutil.which(tool):
            return "%s is not installed (tools/install-deps.sh installs it)" % tool
    probe = "v27probe%d" % os.getpid()
    if subprocess.run(["ip", "netns", "add", probe], capture_output=True).returncode != 0:
        return "cannot make a network namespace here"
    subprocess.run(["ip", "netns", "delete", probe], capture_output=True)
    return None


class Network:
    """host namespace --veth-- [bridge A - tap - vde_switch - wirefilter - tap - bridge B] --veth-- joiner namespace"""

    def __init__(self, work):
        self.tag = "v%04x%02x" % (os.getpid() & 0xFFFF, random.randrange(256))  # interface names stay short
        self.host_ns, self.join_ns, self.mid_ns = self.tag + "-host", self.tag + "-join", self.tag + "-mid"
        self.work = work
        self.made = []  # namespaces made, deleted in the end
        self.procs = []  # vde_switch and wirefilter
        self.wire = None
        self.host_ip, self.join_ip = "10.27.0.1", "10.27.0.2"

    def make(self):
        t = self.tag
        for ns in (self.host_ns, self.join_ns, self.mid_ns):
            run("ip", "netns", "add", ns)
            self.made.append(ns)
            run("ip", "-n", ns, "link", "set", "lo", "up")
        run("ip", "link", "add", t + "h", "netns", self.host_ns, "type", "veth", "peer", "name", t + "H", "netns", self.mid_ns)
        run("ip", "link", "add", t + "j", "netns", self.join_ns, "type", "veth", "peer", "name", t + "J", "netns", self.mid_ns)
        m = ["ip", "-n", self.mid_ns]
        for bridge, end in (("brh", t + "H"), ("brj", t + "J")):
            run(*m, "link", "add", bridge, "type", "bridge")
            run(*m, "link", "set", end, "master", bridge, "up")
            run(*m, "link", "set", bridge, "up")
        for ns, dev, ip in ((self.host_ns, t + "h", self.host_ip), (self.join_ns, t + "j", self.join_ip)):
            run("ip", "-n", ns, "addr", "add", ip + "/24", "dev", dev)
            run("ip", "-n", ns, "link", "set", dev, "up")
        # Static neighbours: no address resolution through the delay and the losses.
        macs = {}
        for ns, dev in ((self.host_ns, t + "h"), (self.join_ns, t + "j")):
            macs[ns] = re.search(r"link/ether ([0-9a-f:]+)", run("ip", "-n", ns, "link", "show", dev).stdout).group(1)
        run("ip", "-n", self.host_ns, "neigh", "replace", self.join_ip, "lladdr", macs[self.join_ns], "dev", t + "h")
        run("ip", "-n", self.join_ns, "neigh", "replace", self.host_ip, "lladdr", macs[self.host_ns], "dev", t + "j")
        self.switch_dir = os.path.join(self.work, "switch")
        # Its standard input held open: vde_switch ends when it closes.
        sw = subprocess.Popen(["ip", "netns", "exec", self.mid_ns, "vde_switch", "--hub", "--tap", "tph", "--sock",
                               self.switch_dir], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(self.work, "switch.log"), "w"))
        self.procs.append(sw)
        deadline = time.monotonic() + 5
        while not os.path.exists(os.path.join(self.switch_dir, "ctl")):
            expect(time.monotonic() < deadline and sw.poll() is None, "vde_switch did not start")
            time.sleep(0.05)
        run(*m, "link", "set", "tph", "master", "brh", "up")

    def delay(self, ms, jitter):
        """Each way, ms +- jitter milliseconds: a wirefilter of its own for each setting."""
        if self.wire:
            self.stop(self.wire)
            self.procs.remove(self.wire)
            deadline = time.monotonic() + 5
            while run("ip", "-n", self.mid_ns, "link", "show", "tpj", check=False).returncode == 0:
                expect(time.monotonic() < deadline, "the last wirefilter's tap did not go")
                time.sleep(0.05)
        self.wire = subprocess.Popen(["ip", "netns", "exec", self.mid_ns, "wirefilter", "-v",
                                      self.switch_dir + ":tap://tpj", "-d", "%d+%d" % (ms, jitter)],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.work, "wire.log"), "a"))
        self.procs.append(self.wire)
        deadline = time.monotonic() + 5
        while run("ip", "-n", self.mid_ns, "link", "set", "tpj", "master", "brj", "up", check=False).returncode != 0:
            expect(time.monotonic() < deadline and self.wire.poll() is None, "wirefilter did not start")
            time.sleep(0.05)

    def loss(self, percent):
        """Each way, in the joiner's namespace: a share of its UDP datagrams dropped at random."""
        run("ip", "netns", "exec", self.join_ns, "nft", "flush", "ruleset")
        rules = ("table inet lossy {\n"
                 " chain in { type filter hook input priority 0; policy accept;"
                 " meta l4proto udp numgen random mod 100 < %d drop; }\n"
                 " chain out { type filter hook output priority 0; policy accept;"
                 " meta l4proto udp numgen random mod 100 < %d drop; }\n}\n") % (percent, percent)
        path = os.path.join(self.work, "loss.nft")
        with open(path, "w") as f:
            f.write(rules)
        run("ip", "netns", "exec", self.join_ns, "nft", "-f", path)

    def start(self, ns, argv, err_path):
        return subprocess.Popen(["ip", "netns", "exec", ns] + argv, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=open(err_path, "w"))

    @staticmethod
    def stop(p):
        if p.poll() is None:
            if p.stdin:
                p.stdin.close()
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def remove(self):
        for p in self.procs:
            self.stop(p)
        for ns in reversed(self.made):
            subprocess.run(["ip", "netns", "delete", ns], capture_output=True)
        left = [ns for ns in self.made if ns in run("ip", "netns", "list").stdout.split()]
        expect(not left, "namespaces left behind: %r" % left)


class Match:
    """A host in its namespace and a joiner in its own, each its own script."""

    def __init__(self, net, args, name, port, frames, seed):
        self.name = name
        w = net.work
        self.hf, self.jf = random_frames(seed, frames), random_frames(seed + 1000, frames)
        paths = {k: os.path.join(w, "%s-%s" % (name, k)) for k in ("host.keys", "join.keys", "host.jsonl",
                                                                   "join.jsonl", "host.err", "join.err")}
        write_script(paths["host.keys"], self.hf)
        write_script(paths["join.keys"], self.jf)
        self.paths = paths
        base = [args.replay, "--data", args.data]
        self.host = net.start(net.host_ns, base + ["--trace", paths["host.jsonl"], "--host", "--port", str(port),
                                                   paths["host.keys"]], paths["host.err"])
        net.procs.append(self.host)
        deadline = time.monotonic() + 10
        while "waiting for player 2" not in self.err("host"):
            expect(time.monotonic() < deadline and self.host.poll() is None, "%s: the host did not listen: %s"
                   % (name, self.err("host")))
            time.sleep(0.02)
        self.join = net.start(net.join_ns, base + ["--trace", paths["join.jsonl"], "--join",
                                                   "%s:%d" % (net.host_ip, port), paths["join.keys"]], paths["join.err"])
        net.procs.append(self.join)
        self.started = time.monotonic()

    def err(self, side):
        with open(self.paths[side + ".err"]) as f:
            return f.read()

    def wait(self, seconds):
        statuses = []
        for p in (self.host, self.join):
            try:
                statuses.append(p.wait(max(1, self.started + seconds - time.monotonic())))
            except subprocess.TimeoutExpired:
                statuses.append(None)
        self.took = time.monotonic() - self.started
        return statuses

    def traces(self):
        with open(self.paths["host.jsonl"]) as a, open(self.paths["join.jsonl"]) as b:
            return a.read(), b.read()


def straight(args, work, hf, jf):
    merged = [({k for k in h if k in OWN[1]} | {k for k in j if k in OWN[2]}) for h, j in zip(hf, jf)]
    path = os.path.join(work, "merged.keys")
    write_script(path, merged)
    done = subprocess.run([args.replay, "--data", args.data, path], capture_output=True, text=True, timeout=120)
    expect(done.returncode == 0, "the straight replay failed: %s" % done.stderr)
    return done.stdout


def handshakes(net, args):
    net.delay(100, 50)
    net.loss(20)
    began, runs, slowest = 0, 20, 0.0
    for batch in range(4):
        matches = [Match(net, args, "hs%d" % (batch * 5 + k), 30000 + batch * 5 + k, 35, batch * 5 + k + 1)
                   for k in range(5)]
        for m in matches:
            statuses = m.wait(40)
            host_trace, join_trace = m.traces() if statuses == [0, 0] else ("", "x")
            if statuses == [0, 0] and host_trace == join_trace and host_trace.count("\n") == 35:
                began += 1
                slowest = max(slowest, m.took)
            else:
                print("%s failed (%r): %s | %s" % (m.name, statuses, m.err("host").strip(), m.err("join").strip()))
    expect(began >= 19, "only %d of %d handshakes began and ended a match" % (began, runs))
    print("handshakes at 50-150 ms and 20 %% lost: %d of %d; the slowest 35-frame match took %.1f s"
          % (began, runs, slowest))


def match(net, args):
    net.delay(300, 0)
    net.loss(30)
    m = Match(net, args, "long", 31000, 900, 77)
    statuses = m.wait(120)
    expect(statuses == [0, 0], "the match ended with %r: %s | %s" % (statuses, m.err("host"), m.err("join")))
    host_trace, join_trace = m.traces()
    expect(host_trace == join_trace, "the two traces differ")
    expect(host_trace == straight(args, net.work, m.hf, m.jf), "the traces differ from the straight replay's")
    s = SUMMARY.search(m.err("host"))
    expect(s, "no summary: %s" % m.err("host"))
    print("900 frames at 300 ms and 30 %% lost: %.1f s; host %s" % (m.took, s.group(0)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    args.replay, args.data = os.path.abspath(args.replay), os.path.abspath(args.data)
    # A run stopped from outside (CTest's time limit) still takes its network down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    why = missing()
    if why:
        print("skipped: %s" % why)
        return SKIP
    with tempfile.TemporaryDirectory(prefix="vorlanth-netns-") as work:
        net = Network(work)
        try:
            net.make()
            handshakes(net, args)
            match(net, args)
        except Failure as e:
            print("FAIL: %s" % e, file=sys.stderr)
            return 1
        finally:
            try:
                net.remove()
            except Failure as e:
                print("FAIL: %s" % e, file=sys.stderr)
                return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
