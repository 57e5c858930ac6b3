#!/usr/bin/env python3
"""Both programs read their whole command line before anything else: --help and
--version print and exit 0, and every bad command line is one line on standard error
naming the option, pointing to --help, with status 2, before any window opens (with
DISPLAY unset a window would have failed with status 1 instead)."""

import os
import re

import winharness as h

# (arguments, the option the message names, what it says); each for the game.
GAME_CASES = [
    (["--bogus"], "'--bogus'", "is not an option"),
    (["-x"], "'-x'", "is not an option"),
    (["--pads=yes"], "--pads", "takes no value"),
    (["--record"], "--record", "needs a value"),
    (["--scale", "0"], "--scale", "'0' is too small (at least 1)"),
    (["--scale", "5"], "--scale", "'5' is too large (at most 4)"),
    (["--scale", "two"], "--scale", "'two' is not a whole number"),
    (["--data", ""], "--data", "needs a path"),
    (["--watch", "w.keys", "--pads"], "--watch", "cannot stand with --pads"),
    (["--host", "--join", "h"], "--join", "cannot stand with --host"),
    (["stray.keys"], "'stray.keys'", "is not an option"),
    (["--cpu", "3"], "--cpu", "'3' is not a player (1 or 2)"),
    (["--cpu", "2:expert"], "--cpu", "'expert' is not a level (easy, normal or hard)"),
    (["--cpu", "1", "--cpu", "1:hard"], "--cpu", "player 1 is given twice"),
    (["--watch", "w.keys", "--cpu", "2"], "--watch", "cannot stand with --cpu"),
    (["--record", "vorlanth.dat"], "--record", "'vorlanth.dat' is the data file"),
    (["--record", "w.keys", "--watch", "w.keys"], "--record", "'w.keys' is the watched script"),
    (["--record", "no-such-folder/r.keys"], "--record", "cannot write the recording 'no-such-folder/r.keys'"),
    (["--watch", "bad.keys"], "--watch: script line 2", "unknown key 'Q'"),
    (["--watch", "missing.keys"], "--watch: cannot read 'missing.keys'", ": No such file or directory"),
    (["--watch", "."], "--watch: cannot read '.'", ": Is a directory"),
    (["--watch", "huge.keys"], "--watch: script line 1", "count too large"),
    (["--rounds", "0"], "--rounds", "'0' is too small (at least 1)"),
    (["--rounds", "100"], "--rounds", "'100' is too large (at most 99)"),
    (["--rounds", "x"], "--rounds", "'x' is not a whole number"),
    (["--watch", "r2.keys", "--rounds", "3"], "--rounds", "3 differs from the script's rounds, 2"),
]

# The same for the replay tool; a script is given so that only the option is wrong.
REPLAY_CASES = [
    (["--bogus", "w.keys"], "'--bogus'", "is not an option"),
    (["--frames", "0", "w.keys"], "--frames", "'0' is too small (at least 1)"),
    (["--scale", "9", "w.keys"], "--scale", "too large (at most 4)"),
    (["--watch", "w.keys"], "'--watch'", "is not an option"),
    ([], "SCRIPT", "no script given"),
    (["--cpu", "2:expert", "w.keys"], "--cpu", "'expert' is not a level"),
    (["--cpu", "1", "--cpu-seed", "x", "w.keys"], "--cpu-seed", "'x' is not a whole number"),
    (["--trace", "vorlanth.dat", "w.keys"], "--trace", "'vorlanth.dat' is the data file"),
    (["--rounds", "0", "w.keys"], "--rounds", "'0' is too small (at least 1)"),
    (["--rounds", "1", "r2.keys"], "--rounds", "1 differs from the script's rounds, 2"),
]


def run_program(s, program, args, with_display=True):
    env = dict(s.env)
    if not with_display:
        env.pop("DISPLAY")
    return h.run([program] + args, env=env, cwd=s.cwd, timeout=20, check_status=False)


def usage_options(text):
    """The options a usage lists: the long name leading each of its lines."""
    return {m.group(1) for m in re.finditer(r"^\s+(?:-\w, )?(--[\w-]+)", text, re.M)}


def body():
    args = h.parse_args(["--replay", "--version"])
    with h.Session(args.game, args.data) as s:
        with open(os.path.join(s.cwd, "w.keys"), "w") as f:
            f.write("5\n")
        with open(os.path.join(s.cwd, "bad.keys"), "w") as f:
            f.write("5\n1 Q\n")
        with open(os.path.join(s.cwd, "r2.keys"), "w") as f:
            f.write("# rounds: 2\n5\n")
        with open(os.path.join(s.cwd, "huge.keys"), "w") as f:
            f.write("12345678901234567890 W\n")
        before = open(os.path.join(s.cwd, "vorlanth.dat"), "rb").read()

        for program, name, cases, wanted in (
                (args.game, "vorlanth", GAME_CASES,
                 {"--help", "--version", "--data", "--record", "--watch", "--scale", "--fullscreen", "--pads",
                  "--cpu", "--cpu-seed", "--host", "--join", "--port", "--input-delay", "--rounds", "--menu"}),
                (args.replay, "vorlanth-replay", REPLAY_CASES,
                 {"--help", "--version", "--data", "--frames", "--trace", "--snapshot", "--quiet", "--record",
                  "--scale", "--cpu", "--cpu-seed", "--host", "--join", "--port", "--input-delay", "--rounds",
                  "--live"})):
            for flag in ("-h", "--help"):
                r = run_program(s, program, [flag], with_display=False)
                out = r.stdout.decode()
                h.check(r.returncode == 0 and r.stderr == b"",
                        "%s %s: status %d, %r" % (name, flag, r.returncode, r.stderr))
                h.check(out.startswith("usage: %s " % name), "%s %s: usage starts %r" % (name, flag, out[:40]))
                h.check(usage_options(out) == wanted,
                        "%s %s: these differ from the options: %s" % (name, flag, sorted(usage_options(out) ^ wanted)))
            for flag in ("-V", "--version"):
                r = run_program(s, program, [flag], with_display=False)
                h.check(r.returncode == 0 and r.stdout.decode() == "vorlanth %s\n" % args.version and r.stderr == b"",
                        "%s %s: status %d, %r" % (name, flag, r.returncode, r.stdout))
            for words, option, says in cases:
                for with_display in (True, False):
                    r = run_program(s, program, words, with_display)
                    err = r.stderr.decode()
                    label = "%s %s%s" % (name, " ".join(words), "" if with_display else " (no DISPLAY)")
                    h.check(r.returncode == 2, "%s: status %d: %s" % (label, r.returncode, err))
                    h.check(err.count("\n") == 1 and err.startswith(name + ": " + option),
                            "%s: not one line naming %s: %r" % (label, option, err))
                    h.check(says in err and err.endswith("(see %s --help)\n" % name),
                            "%s: %r does not say %r and point to --help" % (label, err, says))
                    h.check(r.stdout == b"", "%s: wrote %r" % (label, r.stdout[:80]))
        h.check(s.messages() == [], "message boxes: %r" % s.messages())
        h.check(open(os.path.join(s.cwd, "vorlanth.dat"), "rb").read() == before, "the data file was changed")
        h.check(not os.path.exists(os.path.join(s.cwd, "no-such-folder")), "a folder was made")


if __name__ == "__main__":
    h.main(body)
