#!/usr/bin/env python3
"""Two real game windows under one X server play a network match on loopback: one
hosts (showing that it waits), one joins, keys are pressed in each window, Escape in the
joiner's ends both with status 0, and the two recordings replay to one trace in which
each window's keys moved its own player's ship. A host given up with Escape while it
waits exits 0; a joiner with no host exits 1, saying where it looked in a message box
as well as on standard error. A match that waits for a joiner that stopped (its
process halted) still reads the window's keys: Escape, or a Ctrl-C, ends it at once
with status 0. A window spectating a match of two headless players shows it and records
the host's frames exactly; Escape in a spectator's window leaves at once while the
players play on."""

import os
import signal
import socket
import subprocess
import time

import winharness as h


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def ships(frame):
    return {o["owner"]: o for o in frame["objects"] if o["kind"] == 1}


def shots_of(frame, player):
    return [o for o in frame["objects"] if o["kind"] == 3 and o["owner"] == player]


def visible_windows(s):
    r = s.x("xdotool", "search", "--onlyvisible", "--name", "^vorlanth$", check_status=False)
    return r.stdout.decode().split()


def given_up_and_unreachable(args):
    with h.Session(args.game, args.data) as s:
        env = {"VORLANTH_NET_ADDRESS": "127.0.0.1"}
        s.start_game(env_extra=env, args=["--host", "--port", str(free_port())])
        s.find_window()
        time.sleep(0.5)
        h.check(s.game.poll() is None, "the host did not wait: %s" % s.stderr_text())
        status = s.quit_with_escape()
        h.check(status == 0, "Escape while waiting ended the host with status %d" % status)
        h.check(s.messages() == [], "giving up showed a message: %r" % s.messages())

        nobody = free_port()
        s.start_game(env_extra=env, args=["--join", "127.0.0.1:%d" % nobody])
        status = s.wait_exit(15)
        said = "cannot reach the other game at 127.0.0.1:%d" % nobody
        h.check(status == 1, "the joiner with no host ended with status %d" % status)
        h.check(said in s.stderr_text(), "stderr: %r" % s.stderr_text())
        h.check(any(said in m for m in s.messages()), "message boxes: %r" % s.messages())


def quit_while_waiting(args):
    for how in ("Escape", "Ctrl-C"):
        with h.Session(args.game, args.data) as s:
            script = os.path.join(s.dir, "joiner.keys")
            with open(script, "w") as f:
                f.write("7000\n")  # 100 s of no keys
            env = {"VORLANTH_NET_ADDRESS": "127.0.0.1"}
            port = free_port()
            s.start_game(env_extra=env, args=["--host", "--port", str(port)])
            s.find_window()
            err_path = os.path.join(s.dir, "joiner.err")
            with open(err_path, "wb") as err:
                joiner = subprocess.Popen([args.replay, "--data", args.data, "--join", "127.0.0.1:%d" % port, script],
                                          env=dict(os.environ, **env), stdin=subprocess.DEVNULL,
                                          stdout=subprocess.DEVNULL, stderr=err)
            try:
                deadline = time.time() + 10
                while b"playing player 2" not in open(err_path, "rb").read():
                    h.check(time.time() < deadline and joiner.poll() is None, "the joiner did not begin its match")
                    time.sleep(0.05)
                time.sleep(1)
                joiner.send_signal(signal.SIGSTOP)  # its keys stop coming: the host's match waits
                time.sleep(1)
                h.check(s.game.poll() is None, "the host ended early: %s" % s.stderr_text())
                asked = time.time()
                if how == "Escape":
                    s.key_down("Escape")
                    try:
                        status = s.wait_exit(5)
                    finally:
                        s.key_up("Escape")
                else:
                    os.killpg(s.game.pid, signal.SIGINT)
                    status = s.wait_exit(5)
                took = time.time() - asked
            finally:
                joiner.kill()
                joiner.wait()
            h.check(status == 0, "%s while the match waited ended it with status %d: %s" % (how, status, s.stderr_text()))
            h.check(took <= 1.0, "%s while the match waited took %.1f s to end it" % (how, took))
            h.check("net: frames" in s.stderr_text(), "no summary after %s: %s" % (how, s.stderr_text()))


def spectated(args):
    """A window watching a match of two headless players: it shows the match and its
    recording holds the host's frames exactly."""
    with h.Session(args.game, args.data) as s:
        env = {"VORLANTH_NET_ADDRESS": "127.0.0.1"}
        port = free_port()
        scripts = {}
        for name, keys in (("host", "W"), ("join", "SPACE")):
            scripts[name] = os.path.join(s.dir, name + ".keys")
            with open(scripts[name], "w") as f:
                f.write("".join("%d %s\n" % (35, keys if i % 2 else "") for i in range(20)))  # 700 frames
        host_rec = os.path.join(s.dir, "host-record.keys")
        procs = []
        try:
            host_err = os.path.join(s.dir, "host.err")
            with open(host_err, "wb") as err:
                procs.append(subprocess.Popen([args.replay, "--data", args.data, "--quiet", "--record", host_rec,
                                               "--host", "--port", str(port), scripts["host"]],
                                              env=dict(os.environ, **env), stdin=subprocess.DEVNULL,
                                              stdout=subprocess.DEVNULL, stderr=err))
            deadline = time.time() + 10
            while b"waiting for player 2" not in open(host_err, "rb").read():
                h.check(time.time() < deadline, "the host did not listen")
                time.sleep(0.05)
            s.start_game(env_extra=env, args=["--spectate", "127.0.0.1:%d" % port, "--record", "watched.keys"])
            s.find_window()
            time.sleep(0.5)
            procs.append(subprocess.Popen([args.replay, "--data", args.data, "--quiet", "--join",
                                           "127.0.0.1:%d" % port, scripts["join"]], env=dict(os.environ, **env),
                                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
            time.sleep(4)
            shot = s.screenshot("watching")
            h.check(shot.lit_in(0, 0, 800, 600) > 500, "the watching window shows no match")
            status = s.wait_exit(30)
            for p in procs:
                p.wait(15)
        finally:
            for p in procs:
                if p.poll() is None:
                    p.kill()
                    p.wait()
        h.check(status == 0, "the spectator ended with status %d: %s" % (status, s.stderr_text()))
        h.check("net: frames 700, watched" in s.stderr_text(), "no net line: %s" % s.stderr_text())

        def frames_of(path):
            with open(path) as f:
                return [line for line in f if not line.startswith("#")]
        h.check(frames_of(os.path.join(s.cwd, "watched.keys")) == frames_of(host_rec),
                "the spectator's recording holds other frames than the host's")


def spectator_leaves(args):
    """Escape in a spectator's window leaves at once; the players play on to their end."""
    with h.Session(args.game, args.data) as s:
        env = {"VORLANTH_NET_ADDRESS": "127.0.0.1"}
        port = free_port()
        script = os.path.join(s.dir, "idle.keys")
        with open(script, "w") as f:
            f.write("700\n")
        traces = [os.path.join(s.dir, n + ".jsonl") for n in ("host", "join")]
        procs = []
        try:
            host_err = os.path.join(s.dir, "host.err")
            with open(host_err, "wb") as err:
                procs.append(subprocess.Popen([args.replay, "--data", args.data, "--trace", traces[0], "--host",
                                               "--port", str(port), script], env=dict(os.environ, **env),
                                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err))
            deadline = time.time() + 10
            while b"waiting for player 2" not in open(host_err, "rb").read():
                h.check(time.time() < deadline, "the host did not listen")
                time.sleep(0.05)
            procs.append(subprocess.Popen([args.replay, "--data", args.data, "--trace", traces[1], "--join",
                                           "127.0.0.1:%d" % port, script], env=dict(os.environ, **env),
                                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
            s.start_game(env_extra=env, args=["--spectate", "127.0.0.1:%d" % port])
            s.find_window()
            time.sleep(2)
            h.check(s.game.poll() is None, "the spectator ended early: %s" % s.stderr_text())
            asked = time.time()
            s.key_down("Escape")
            try:
                status = s.wait_exit(5)
            finally:
                s.key_up("Escape")
            took = time.time() - asked
            statuses = [p.wait(20) for p in procs]
        finally:
            for p in procs:
                if p.poll() is None:
                    p.kill()
                    p.wait()
        h.check(status == 0 and took <= 1.0, "Escape left the watch with status %d after %.1f s" % (status, took))
        h.check(statuses == [0, 0], "the players ended with %r after the spectator left" % statuses)
        h.check(open(traces[0]).read() == open(traces[1]).read() and open(traces[0]).read().count("\n") == 700,
                "the players' match did not go on to its end alike")


def body():
    args = h.parse_args(["--replay"])
    given_up_and_unreachable(args)
    quit_while_waiting(args)
    spectated(args)
    spectator_leaves(args)
    with h.Session(args.game, args.data) as s:
        env = {"VORLANTH_NET_ADDRESS": "127.0.0.1"}
        port = free_port()
        s.start_game(env_extra=env, args=["--host", "--port", str(port), "--record", "host.keys"])
        host_window = s.find_window()
        time.sleep(0.5)
        waiting = s.screenshot("waiting")
        # One line of white text across the middle of a black window, and nothing else
        # (but the pointer's tip, parked at the corner).
        h.check(waiting.lit_in(200, 280, 600, 320) >= 40, "the waiting host shows no text in the middle")
        h.check(waiting.lit_in(0, 0, 780, 250) + waiting.lit_in(0, 350, 780, 580) == 0,
                "the waiting host shows more than its line")
        h.check(s.game.poll() is None, "the host did not wait: %s" % s.stderr_text())

        join_err = open(os.path.join(s.dir, "join.err"), "wb")
        joiner = subprocess.Popen([s.game_path, "--join", "127.0.0.1:%d" % port, "--record", "join.keys"],
                                  cwd=s.cwd, env=dict(s.env, **env), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=join_err, start_new_session=True)
        try:
            deadline = time.time() + 10
            join_window = None
            while join_window is None:
                h.check(time.time() < deadline, "no second window")
                h.check(joiner.poll() is None, "the joiner ended (status %s)" % joiner.returncode)
                others = [w for w in visible_windows(s) if w != host_window]
                join_window = others[0] if others else None
                time.sleep(0.1)
            time.sleep(1.5)  # the joiner's window settles, the match begins

            # The host's player 1 thrusts with the other key set; the joiner's player 2 fires.
            s.window = host_window
            s.hold(["Up"], 0.8)
            s.window = join_window
            s.hold(["space"], 0.5)
            s.hold(["a"], 0.4)  # player 2 turns left with player 1's key
            time.sleep(0.3)
            s.key_down("Escape")  # in the joiner's window
            try:
                joiner.wait(10)
            except subprocess.TimeoutExpired:
                raise h.Failure("Escape did not end the joiner")
            finally:
                s.key_up("Escape")
        finally:
            if joiner.poll() is None:
                try:
                    joiner.wait(10)
                except subprocess.TimeoutExpired:
                    joiner.kill()
                    joiner.wait()
        h.check(joiner.returncode == 0, "Escape ended the joiner with status %d" % joiner.returncode)
        s.window = host_window
        status = s.wait_exit(10)
        h.check(status == 0, "the host ended with status %d: %s" % (status, s.stderr_text()))
        h.check("the other player ended the match" in s.stderr_text(), s.stderr_text())
        h.check("net: frames" in s.stderr_text(), "the host printed no summary: %s" % s.stderr_text())

        host_frames, host_trace = h.replay_trace(args.replay, args.data, os.path.join(s.cwd, "host.keys"), s.dir)
        join_frames, join_trace = h.replay_trace(args.replay, args.data, os.path.join(s.cwd, "join.keys"), s.dir)
        h.check(len(host_frames) > 100, "the match ran only %d frames" % len(host_frames))
        h.check(host_trace == join_trace, "the two recordings replay to different traces (%d and %d frames)"
                % (len(host_frames), len(join_frames)))
        first, last = host_frames[0], host_frames[-1]
        h.check(any(ships(f)[1]["thrusting"] for f in host_frames), "player 1 never thrust")
        h.check(not any(ships(f)[2]["thrusting"] for f in host_frames), "player 2 thrust without its key")
        h.check(any(shots_of(f, 2) for f in host_frames), "player 2 fired no shot")
        h.check(not any(shots_of(f, 1) for f in host_frames), "player 1 fired without its key")
        h.check(ships(last)[2]["heading"] != ships(first)[2]["heading"], "player 2 did not turn")


if __name__ == "__main__":
    h.main(body)
