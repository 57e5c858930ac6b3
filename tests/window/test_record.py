#!/usr/bin/env python3
"""A match played in the window with --record is written down as it runs and replays in
vorlanth-replay to a trace in which the keys pressed had their effect; SIGINT, SIGTERM
and SIGHUP end the match as Escape does, with the recording complete."""

import os
import signal
import time

import winharness as h


def ships(frame):
    return {o["owner"]: o for o in frame["objects"] if o["kind"] == 1}


def shots_of(frame, player):
    return [o for o in frame["objects"] if o["kind"] == 3 and o["owner"] == player]


def recorded_frames(path):
    with open(path) as f:
        return h.script_frames(f.name)


def played_and_kept(args):
    with h.Session(args.game, args.data) as s:
        recording = os.path.join(s.cwd, "match.keys")
        s.start_game(args=["--record", "match.keys"])
        s.find_window()
        s.focus()
        time.sleep(1.5)
        on_disk = recorded_frames(recording)
        s.hold(["a"], 0.6)        # player 1 turns left
        s.hold(["space"], 0.4)    # player 2 fires
        time.sleep(0.5)
        # Written while the match runs, not only at its end.
        later = recorded_frames(recording)
        h.check(later > on_disk > 0, "the recording on disk held %d frames, then %d" % (on_disk, later))
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)

        with open(recording) as f:
            lines = f.read().splitlines()
        h.check(lines[0] == "# recorded by vorlanth %s" % args.version, "first line %r" % lines[0])
        h.check(lines[-1].split()[1:] == ["ESC"], "the last line %r is not the Escape frame" % lines[-1])
        frames, _ = h.replay_trace(args.replay, args.data, recording, s.dir)
        h.check(len(frames) == h.script_frames(recording), "%d frames traced of %d recorded"
                % (len(frames), h.script_frames(recording)))
        first, last = frames[0], frames[-1]
        h.check(ships(first)[1]["heading"] == 0, "ship 1 did not start heading 0")
        h.check(ships(last)[1]["heading"] > 0.2, "ship 1 did not turn left: heading %r" % ships(last)[1]["heading"])
        fired = [f for f in frames if shots_of(f, 2)]
        h.check(fired, "player 2 fired no shot")
        shot = shots_of(fired[0], 2)[0]
        later = next(f for f in frames if f["frame"] == fired[0]["frame"] + 5)
        h.check(any(o["x"] < shot["x"] - 10 for o in shots_of(later, 2)), "player 2's shot did not fly left")
        h.check(all(not shots_of(f, 1) for f in frames), "player 1 fired without its key")


def stopped_by(args, number):
    with h.Session(args.game, args.data) as s:
        recording = os.path.join(s.cwd, "stopped.keys")
        s.start_game(args=["--record", "stopped.keys"])
        s.find_window()
        s.focus()
        s.key_down("w")  # player 1 thrusts to the end
        time.sleep(1.0)
        os.kill(s.game.pid, number)
        status = s.wait_exit(10)
        s.key_up("w")
        name = signal.Signals(number).name
        h.check(status == 0, "%s ended the game with status %d" % (name, status))
        h.check("Shutting down" not in s.stderr_text(), "%s reached the library's handler" % name)
        frames, _ = h.replay_trace(args.replay, args.data, recording, s.dir)
        recorded = h.script_frames(recording)
        h.check(recorded >= 35 and len(frames) == recorded,
                "after %s: %d frames recorded, %d replayed" % (name, recorded, len(frames)))
        h.check(ships(frames[-1])[1]["thrusting"], "after %s the recording lost the last frames' keys" % name)


def body():
    args = h.parse_args(["--replay", "--version"])
    played_and_kept(args)
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        stopped_by(args, number)


if __name__ == "__main__":
    h.main(body)
