#!/usr/bin/env python3
"""Start-up failures end the game with status 1 and say why; none of them crashes it."""

import os
import shutil

import winharness as h


def retype_entry(path, index, new_type):
    """Gives one top-level entry of the data file another type, keeping its bytes."""
    start = h.read_datafile(path)[index][2]
    with open(path, "r+b") as f:
        f.seek(start)
        f.write(new_type)


def dat(session, *args):
    h.check(shutil.which("dat") is not None, "Allegro's dat tool is missing")
    h.run(["dat"] + list(args), cwd=session.cwd, env=session.env, timeout=20)


def without_palette(s):
    dat(s, "-n0", "-s1", "-d", "vorlanth.dat", "Game_palette")


def twelve_entries(s):
    dat(s, "-n0", "-s1", "-d", "vorlanth.dat", "SHOT_WAV")


def rock_not_a_bitmap(s):
    retype_entry(os.path.join(s.cwd, "vorlanth.dat"), 9, b"DATA")


def missing_file(s):
    os.remove(os.path.join(s.cwd, "vorlanth.dat"))


def cases(game):
    """How the data file is spoilt, and the message box the player must get: the first
    line as the game has always said it, the second saying what was wrong and where.
    Without a file the second line names the places looked: the working directory
    first, then the data folder an installation of this program would have."""
    installed = os.path.normpath(os.path.join(os.path.dirname(game), "../share/games/vorlanth/vorlanth.dat"))
    return [
        ("no data file", missing_file, ["Error loading PAL data!", "No data file at ./vorlanth.dat, " + installed]),
        ("no Game_palette object", without_palette, ["Error loading PAL data!", "vorlanth.dat has no object named Game_palette"]),
        ("only 12 entries", twelve_entries, ["Error loading game data!", "12", "13"]),
        ("entry 9 not a bitmap", rock_not_a_bitmap, ["Error loading game data!", "entry 9", "bitmap"]),
    ]


def spoilt_data(args, name, spoil, wanted):
    with h.Session(args.game, args.data) as s:
        spoil(s)
        s.start_game()
        status = s.wait_exit(15)
        h.check(status == 1, "%s: exit status %d" % (name, status))
        boxes = s.messages()
        h.check(len(boxes) == 1, "%s: %d message boxes: %r" % (name, len(boxes), boxes))
        lines = boxes[0].rstrip("\n").split("\n")
        h.check(lines[0] == wanted[0], "%s: first line %r" % (name, lines[0]))
        if len(wanted) == 1:
            h.check(len(lines) == 1, "%s: message %r has more than its one line" % (name, boxes[0]))
        else:
            h.check(len(lines) == 2 and all(w in lines[1] for w in wanted[1:]),
                    "%s: second line %r does not name the fault" % (name, lines[1:]))


def no_display(args):
    with h.Session(args.game, args.data) as s:
        s.start_game(drop=("DISPLAY",))
        status = s.wait_exit(15)
        h.check(status == 1, "without a display: exit status %d" % status)
        err = s.stderr_text()
        h.check("display" in err.lower(), "without a display: stderr does not say so: %r" % err[-500:])
        h.check(s.messages() == [], "without a display a message box was asked for")


def body():
    args = h.parse_args()
    for name, spoil, wanted in cases(args.game):
        spoilt_data(args, name, spoil, wanted)
    no_display(args)


if __name__ == "__main__":
    h.main(body)
