#!/usr/bin/env python3
"""Start-up failures end the game with status 1 and say why, in a box and on standard
error; none of them crashes it, and a stop signal while the box is up closes the box.
The data file is also found beside the program."""

import os
import shutil
import signal
import socket
import time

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


def own_game(session):
    """A copy of the game in the sandbox, so that no data file lies beside it."""
    game = os.path.join(session.dir, "games", "vorlanth")
    os.makedirs(os.path.dirname(game), exist_ok=True)
    shutil.copy(session.game_path, game)
    session.game_path = game
    return game


def cases():
    """How the data file is spoilt, and the message box the player must get: the first
    line as the game has always said it, the second saying what was wrong and where.
    Without a file the places looked follow, one a line: the working directory first,
    then beside the program, then the data folder an installation of it would have."""
    return [
        ("no data file", missing_file, ["Error loading PAL data!", "No data file in any of these places:"]),
        ("no Game_palette object", without_palette, ["Error loading PAL data!", "vorlanth.dat has no object named Game_palette"]),
        ("only 12 entries", twelve_entries, ["Error loading game data!", "12", "13"]),
        ("entry 9 not a bitmap", rock_not_a_bitmap, ["Error loading game data!", "entry 9", "bitmap"]),
    ]


def spoilt_data(args, name, spoil, wanted):
    with h.Session(args.game, args.data) as s:
        game = own_game(s)
        spoil(s)
        s.start_game(args=["--record", "left.keys"])
        status = s.wait_exit(15)
        h.check(status == 1, "%s: exit status %d" % (name, status))
        h.check(not os.path.exists(os.path.join(s.cwd, "left.keys")), "%s: a recording was left behind" % name)
        boxes = s.messages()
        h.check(len(boxes) == 1, "%s: %d message boxes: %r" % (name, len(boxes), boxes))
        lines = boxes[0].rstrip("\n").split("\n")
        h.check(lines[0] == wanted[0], "%s: first line %r" % (name, lines[0]))
        if spoil is missing_file:
            beside = os.path.join(os.path.dirname(game), "vorlanth.dat")
            installed = os.path.normpath(os.path.join(os.path.dirname(game), "../share/games/vorlanth/vorlanth.dat"))
            h.check(lines[1] == wanted[1] and lines[2:5] == ["  ./vorlanth.dat", "  " + beside, "  " + installed],
                    "%s: the places looked are %r" % (name, lines[1:]))
        else:
            h.check(len(lines) == 2 and all(w in lines[1] for w in wanted[1:]),
                    "%s: second line %r does not name the fault" % (name, lines[1:]))
        # The same text on standard error, whole, for a run that nobody watches.
        h.check("vorlanth: " + boxes[0] in s.stderr_text(),
                "%s: standard error %r lacks the box's text" % (name, s.stderr_text()[-800:]))


def data_beside_the_program(args):
    """From a folder without a data file, the one beside the program is loaded."""
    with h.Session(args.game, args.data, with_data=False) as s:
        game = own_game(s)
        shutil.copy(args.data, os.path.join(os.path.dirname(game), "vorlanth.dat"))
        s.start_game()
        s.find_window()
        h.wait_for_opening(s, args.data)
        status = s.quit_with_escape()
        h.check(status == 0, "with the data file beside the program: exit status %d" % status)
        h.check(s.messages() == [], "with the data file beside the program: %r" % s.messages())


def stopped_while_the_box_is_up(args):
    """A stop signal while the box waits for its button closes the box and ends the game
    with the failure's status."""
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        with h.Session(args.game, args.data, with_data=False) as s:
            own_game(s)
            s.start_game(env_extra={"XMESSAGE_HOLD": "1"})
            deadline = time.time() + 15
            while not os.listdir(s.xmessage_dir):
                h.check(time.time() < deadline and s.game.poll() is None, "no box was asked for")
                time.sleep(0.05)
            box = int(os.listdir(s.xmessage_dir)[0].split(".")[1])
            s.game.send_signal(number)
            status = s.wait_exit(5)
            h.check(status == 1, "signal %d while the box was up: exit status %d" % (number, status))
            h.check(not os.path.exists("/proc/%d" % box), "signal %d left the box's process %d" % (number, box))


def port_in_use(args):
    """A host on a port already taken says which option, which port and why, in the box
    and on standard error, and leaves no recording."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as taken:
        taken.bind(("127.0.0.1", 0))
        port = taken.getsockname()[1]
        with h.Session(args.game, args.data) as s:
            s.start_game(env_extra={"VORLANTH_NET_ADDRESS": "127.0.0.1"},
                         args=["--host", "--port", str(port), "--record", "never.keys"])
            status = s.wait_exit(15)
            wanted = "--host: cannot listen on port %d: address in use\n" % port
            h.check(status == 1, "a host on a port in use: exit status %d" % status)
            h.check(s.messages() == [wanted], "a host on a port in use: boxes %r" % s.messages())
            h.check("vorlanth: " + wanted in s.stderr_text(), "a host on a port in use: %r" % s.stderr_text())
            h.check(not os.path.exists(os.path.join(s.cwd, "never.keys")), "a host that never played left its recording")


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
    for name, spoil, wanted in cases():
        spoilt_data(args, name, spoil, wanted)
    data_beside_the_program(args)
    stopped_while_the_box_is_up(args)
    port_in_use(args)
    no_display(args)


if __name__ == "__main__":
    h.main(body)
