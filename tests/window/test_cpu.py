#!/usr/bin/env python3
"""The computer plays in the window. With --cpu 2 the keyboard flies player 1 only: the
recording replays in vorlanth-replay with player 1's turn and a computer that turned
and fired, and replaying it with --cpu 2 gives the same match, so none of player 2's
keys pressed on the keyboard reached it. With --cpu 1 --cpu 2 the match plays by
itself, the keyboard only toggling the overlay and quitting."""

import os
import time

import winharness as h


def ships(frame):
    return {o["owner"]: o for o in frame["objects"] if o["kind"] == 1}


def shots_of(frame, player):
    return [o for o in frame["objects"] if o["kind"] == 3 and o["owner"] == player]


def same_with_computer(args, recording, cwd, cpu):
    """Whether the recording replays to the same trace with the computer playing cpu's
    players again (their recorded keys then ignored) as with its keys alone."""
    _, recorded = h.replay_trace(args.replay, args.data, recording, cwd)
    again = h.run([args.replay, "--data", args.data] + cpu + [recording], timeout=60, cwd=cwd)
    return recorded == again.stdout.decode()


def against_the_computer(args):
    with h.Session(args.game, args.data) as s:
        recording = os.path.join(s.cwd, "cpu.keys")
        s.start_game(args=["--cpu", "2", "--record", "cpu.keys"])
        s.find_window()
        s.focus()
        time.sleep(1.0)
        s.hold(["a"], 0.6)                  # player 1 turns left
        s.hold(["Up", "space", "Left"], 0.6)  # player 2's keys: the computer's now
        time.sleep(1.5)
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)

        with open(recording) as f:
            first = f.readline().rstrip("\n")
        h.check(first == "# recorded by vorlanth %s with --cpu 2:normal --cpu-seed 1" % args.version,
                "first line %r" % first)
        frames, _ = h.replay_trace(args.replay, args.data, recording, s.dir)
        h.check(len(frames) == h.script_frames(recording), "%d frames traced of %d recorded"
                % (len(frames), h.script_frames(recording)))
        start, last = ships(frames[0]), ships(frames[-1])
        h.check(last[1]["heading"] > 0.2, "ship 1 did not turn left: heading %r" % last[1]["heading"])
        h.check(all(not shots_of(f, 1) for f in frames), "player 1 fired without its key")
        headings = {round(ships(f)[2]["heading"], 3) for f in frames if 2 in ships(f)}
        h.check(len(headings) > 10, "the computer's ship did not turn: headings %r" % sorted(headings)[:5])
        h.check(any(shots_of(f, 2) for f in frames), "the computer's ship fired no shot")
        h.check(start[2]["heading"] != last[2]["heading"] or start[2]["x"] != last[2]["x"], "ship 2 never moved")
        h.check(same_with_computer(args, recording, s.dir, ["--cpu", "2"]),
                "the recording does not replay to the same match with the computer playing player 2")


def computer_against_computer(args):
    with h.Session(args.game, args.data) as s:
        recording = os.path.join(s.cwd, "demo.keys")
        s.start_game(args=["--cpu", "1:easy", "--cpu", "2:hard", "--record", "demo.keys"])
        s.find_window()
        s.focus()
        time.sleep(1.5)
        s.hold(["w", "h", "Down", "Right"], 0.5)  # the players' keys do nothing
        s.hold(["BackSpace"], 0.2)                # the overlay goes on
        time.sleep(1.5)
        h.check(s.game.poll() is None, "the game ended by itself")
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)

        frames, _ = h.replay_trace(args.replay, args.data, recording, s.dir)
        h.check(len(frames) > 100, "only %d frames played" % len(frames))
        h.check(frames[-1]["overlay"] and not frames[0]["overlay"], "Backspace did not turn the overlay on")
        for player in (1, 2):
            h.check(any(shots_of(f, player) for f in frames), "computer player %d fired no shot" % player)
        h.check(same_with_computer(args, recording, s.dir, ["--cpu", "1:easy", "--cpu", "2:hard"]),
                "the keyboard reached a player the computer plays")


def body():
    args = h.parse_args(["--replay", "--version"])
    against_the_computer(args)
    computer_against_computer(args)


if __name__ == "__main__":
    h.main(body)
