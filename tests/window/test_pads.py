#!/usr/bin/env python3
"""--pads: gamepads play as well as the keyboard.

    --case absent   no pad on the machine: the game says so once and the keyboard plays
    --case device   a virtual pad made through Linux uinput turns and fires player 1's
                    ship, seen in the recording's replay; skipped (status 77, with the
                    reason) where the machine cannot make one
"""

import argparse
import fcntl
import glob
import os
import struct
import sys
import time

import winharness as h

SKIPPED = 77
NO_PAD = "no gamepad found"

# linux/uinput.h and linux/input-event-codes.h
UI_SET_EVBIT, UI_SET_KEYBIT, UI_SET_ABSBIT = 0x40045564, 0x40045565, 0x40045567
UI_DEV_CREATE, UI_DEV_DESTROY = 0x5501, 0x5502
EV_SYN, EV_KEY, EV_ABS = 0, 1, 3
BTN_SOUTH, BTN_EAST = 0x130, 0x131
ABS_X, ABS_Y = 0, 1
BUS_USB = 3
REACH = 32767


def skip(reason):
    print("skipped:", reason)
    sys.exit(SKIPPED)


def pad_nodes():
    return set(glob.glob("/dev/input/js*"))


class VirtualPad:
    """A two-axis, two-button pad through uinput, which joydev shows as /dev/input/jsN."""

    def __enter__(self):
        if not os.path.exists("/dev/uinput"):
            skip("this machine has no /dev/uinput (no uinput module), so no virtual pad can be made")
        before = pad_nodes()
        try:
            self.fd = os.open("/dev/uinput", os.O_WRONLY | os.O_NONBLOCK)
        except OSError as e:
            skip("/dev/uinput cannot be opened: %s" % e.strerror)
        for ev in (EV_KEY, EV_ABS):
            fcntl.ioctl(self.fd, UI_SET_EVBIT, ev)
        for button in (BTN_SOUTH, BTN_EAST):
            fcntl.ioctl(self.fd, UI_SET_KEYBIT, button)
        for axis in (ABS_X, ABS_Y):
            fcntl.ioctl(self.fd, UI_SET_ABSBIT, axis)
        absmax, absmin = [0] * 64, [0] * 64
        for axis in (ABS_X, ABS_Y):
            absmax[axis], absmin[axis] = REACH, -REACH
        # struct uinput_user_dev: name, input_id, ff_effects_max, absmax, absmin, absfuzz, absflat
        os.write(self.fd, struct.pack("80s4HI256i", b"vorlanth test pad", BUS_USB, 0x1209, 0x0001, 1, 0,
                                      *(absmax + absmin + [0] * 128)))
        fcntl.ioctl(self.fd, UI_DEV_CREATE)
        deadline = time.time() + 5
        while not pad_nodes() - before and time.time() < deadline:
            time.sleep(0.05)
        if not pad_nodes() - before:
            self.__exit__()
            skip("the virtual pad got no /dev/input/jsN (the joydev module is not loaded)")
        return self

    def __exit__(self, *exc):
        fcntl.ioctl(self.fd, UI_DEV_DESTROY)
        os.close(self.fd)
        return False

    def send(self, kind, code, value):
        for event in ((kind, code, value), (EV_SYN, 0, 0)):
            os.write(self.fd, struct.pack("llHHi", 0, 0, *event))


def replay_of(args, s, recording):
    return h.replay_trace(args.replay, args.data, os.path.join(s.cwd, recording), s.dir)[0]


def player1(frame):
    ship = next(o for o in frame["objects"] if o["kind"] == 1 and o["owner"] == 1)
    shots = [o for o in frame["objects"] if o["kind"] == 3 and o["owner"] == 1]
    return ship, shots


def absent(args):
    if pad_nodes():
        skip("this machine has a pad (%s)" % " ".join(sorted(pad_nodes())))
    with h.Session(args.game, args.data) as s:
        s.start_game(args=["--pads", "--record", "keys.keys"])
        s.find_window()
        s.hold(["d"], 0.5)  # player 1 turns right, from the keyboard
        status = s.quit_with_escape()
        h.check(status == 0, "status %d" % status)
        h.check(s.stderr_text().count(NO_PAD) == 1, "not said once that no pad was found: %r" % s.stderr_text())
        ship, _ = player1(replay_of(args, s, "keys.keys")[-1])
        h.check(ship["heading"] < -0.2 or ship["heading"] > 3.5,
                "the keyboard did not turn ship 1: %r" % ship["heading"])


def device(args):
    with VirtualPad() as pad, h.Session(args.game, args.data) as s:
        s.start_game(args=["--pads", "--record", "pad.keys"])
        s.find_window()
        s.focus()
        time.sleep(0.5)
        pad.send(EV_ABS, ABS_X, -REACH)  # stick left: turn left
        time.sleep(0.6)
        pad.send(EV_ABS, ABS_X, 0)
        pad.send(EV_KEY, BTN_SOUTH, 1)   # the first button: fire
        time.sleep(0.4)
        pad.send(EV_KEY, BTN_SOUTH, 0)
        time.sleep(0.3)
        status = s.quit_with_escape()
        h.check(status == 0, "status %d" % status)
        h.check(NO_PAD not in s.stderr_text(), "the game found no pad: %r" % s.stderr_text())
        frames = replay_of(args, s, "pad.keys")
        ship, _ = player1(frames[-1])
        h.check(ship["heading"] > 0.2, "the pad's stick did not turn ship 1 left: heading %r" % ship["heading"])
        h.check(any(player1(f)[1] for f in frames), "the pad's button fired no shot of player 1")


def body():
    p = argparse.ArgumentParser()
    for name in ("--game", "--data", "--replay", "--case"):
        p.add_argument(name, required=True)
    args = p.parse_args()
    for name in ("game", "data", "replay"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    {"absent": absent, "device": device}[args.case](args)


if __name__ == "__main__":
    h.main(body)
