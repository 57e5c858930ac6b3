#!/usr/bin/env python3
"""The menu of --menu in the real window, driven by xdotool and looked at in
screenshots. Each --case starts games of its own under a fresh X server and HOME:

  lines    every line changes its value with either key set; the values are kept in
           the settings file at quit and shown again at the next start
  screen   the menu in the whole screen (where the display gives it), centred with
           black margins; its Window line brings the game back to a 1x window
  damaged  a settings file with a damaged line: one line on stderr, the rest read
           (its 2x window opens), and Play opens the match in the 1x window asked for,
           played unrecorded with one line where the recordings folder cannot be made
  match    a computer-against-computer match of one round from the menu returns to
           it by itself with the result, a second in the same run with Escape, each
           leaving a recording that replays to the match the computer plays; watching
           the last one and coming back with Escape
  pause    P pauses the match with "paused" over a picture that stands still; the
           recording is that of a match never paused
  network  two menus host and join over loopback: the host waits on screen, Escape
           in the joiner's match brings both back to their menus, both recordings
           replay to one trace; a host given up and a joiner with no host come back
           to the menu with their message, with no message box (network_failures)
"""

import argparse
import os
import socket
import subprocess
import sys
import time

import winharness as h

TITLE_BOX = (150, 40, 650, 110)
FIRST_LINE_Y, LINE_STEP, VALUE_X = 156, 34, 470
VALUE_GREEN = (97, 255, 190)
TITLE_BLUE = (97, 207, 207)
LINES = ["Play", "Blue ship", "Red ship", "Rounds", "Network", "Address", "Window", "Watch the last match", "Quit"]


def parse():
    p = argparse.ArgumentParser()
    for name in ("--game", "--data", "--replay", "--case"):
        p.add_argument(name, required=True)
    args = p.parse_args()
    for name in ("game", "data", "replay"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return args


def title_shown(img):
    return img.count(TITLE_BOX, lambda c: h.near(c, TITLE_BLUE, 30)) > 2000


def value_pixels(img, line):
    """Where the value of the line (not under the cursor) is drawn: its green pixels."""
    y = FIRST_LINE_Y + LINE_STEP * line
    return frozenset((x, y) for x, y, c in img.pixels(VALUE_X, y, 800, y + 18) if h.near(c, VALUE_GREEN, 30))


def open_menu(s, *args, env=None, size=(h.WINDOW_W, h.WINDOW_H)):
    s.start_game(args=["--menu"] + list(args), env_extra=env)
    s.find_window(size=size)
    s.focus()
    deadline = time.time() + 8
    while not title_shown(s.screenshot("menu", size=size).reduced(size[0] // h.WINDOW_W)):
        h.check(time.time() < deadline, "the menu's title never showed")
        time.sleep(0.1)


def press(s, *keys):
    """Key presses the menu reads as they come, however short."""
    s.focus()
    s.x("xdotool", "key", "--delay", "80", *keys)
    time.sleep(0.25)


def tap(s, key):
    """A key held long enough for the frames, which look at what is held, to see it."""
    s.hold([key], 0.2)


def settings(s):
    path = os.path.join(s.home, ".config", "vorlanth", "settings")
    with open(path) as f:
        return dict(tuple(part.strip() for part in line.split("=", 1)) for line in f if "=" in line)


def recordings(s):
    folder = os.path.join(s.home, ".local", "share", "vorlanth", "recordings")
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder))] if os.path.isdir(folder) else []


def in_a_match(img):
    """Player 2's telemetry, blue at the top left, shows a match on screen."""
    return img.count((0, 0, 200, 60), h.is_telemetry_blue) > 50


def wait_for(s, test, what, timeout=8):
    deadline = time.time() + timeout
    while True:
        h.check(s.game.poll() is None, "the game ended (status %s): %s" % (s.game.returncode, s.stderr_text()[-600:]))
        if test(s.screenshot("wait")):
            return
        h.check(time.time() < deadline, "%s did not show within %g s" % (what, timeout))
        time.sleep(0.1)


def quits_with_escape(s):
    status = s.quit_with_escape()
    h.check(status == 0, "Escape in the menu ended the game with status %d: %s" % (status, s.stderr_text()))


def replays_as_the_computer_plays(args, s, recording, cpu=("--cpu", "1", "--cpu", "2")):
    """The recording replays to the trace the computer gives playing both ships again,
    so the menu's match was the computer's own, frame for frame; its frames."""
    frames, recorded = h.replay_trace(args.replay, args.data, recording, s.dir)
    again = h.run([args.replay, "--data", args.data] + list(cpu) + [recording], timeout=60, cwd=s.dir)
    h.check(recorded == again.stdout.decode(), "%s does not replay to the computer's match"
            % os.path.basename(recording))
    return frames


# --- cases -----------------------------------------------------------------------------
def every_line(args):
    with h.Session(args.game, args.data, screen=(1700, 1300)) as s:
        open_menu(s)
        # Each value line, its value pixels before and after the keys that change it.
        steps = [
            (1, ["s", "d"]),                         # Blue ship: keyboard -> computer easy
            (2, ["Down", "Right", "Right", "d"]),    # Red ship: -> computer hard
            (3, ["s", "Left"]),                      # Rounds: 3 -> 2
            (4, ["Down", "Right", "Right"]),         # Network: off -> join
            (5, ["Down", "d", "a", "s", "h", "period", "w", "a", "colon", "5", "9", "BackSpace"]),  # Address
            (6, ["Down", "space"]),                  # Window: 1x -> 2x (Space steps it on)
        ]
        for line, keys in steps:
            before = value_pixels(s.screenshot("before"), line)
            press(s, *keys)
            press(s, "Down")  # off the line, so its value is drawn in its own colour again
            after = value_pixels(s.screenshot("after"), line)
            h.check(after and before != after, "%s did not change its value" % LINES[line])
            press(s, "Up")
        press(s, "Down", "Down")  # the cursor on Quit, clear of every value
        shown = {line: value_pixels(s.screenshot("last"), line) for line in range(1, 7)}
        quits_with_escape(s)
        want = {"blue": "easy", "red": "hard", "rounds": "2", "network": "join", "address": "dash.wa:5",
                "window": "2"}
        h.check(settings(s) == want, "the settings file holds %r" % settings(s))

        # Started again, the menu shows the same values (its window now 2x).
        open_menu(s, size=(1600, 1200))
        press(s, "Up")
        again = s.screenshot("again", size=(1600, 1200)).reduced(2)
        for line in range(1, 7):
            h.check(value_pixels(again, line) == shown[line], "%s shows another value after a restart" % LINES[line])
        s.focus()
        s.key_down("Escape")
        status = s.wait_exit(10)
        s.key_up("Escape")
        h.check(status == 0, "status %d" % status)
        h.check(settings(s) == want, "the settings changed on their own: %r" % settings(s))
        h.check(s.stderr_text().count("\n") <= 1, "the game said more than the sound line: %r" % s.stderr_text())


def damaged_settings(args):
    with h.Session(args.game, args.data, screen=(1700, 1300)) as s:
        folder = os.path.join(s.home, ".config", "vorlanth")
        os.makedirs(folder)
        with open(os.path.join(folder, "settings"), "w") as f:
            f.write("blue = hard\nrounds = twelve\nwindow = 2\n\x00\x01 junk\n")
        # And a recordings folder that cannot be made: a file stands where it would go.
        data_home = os.path.join(s.dir, "data")
        with open(data_home, "w") as f:
            f.write("not a folder\n")
        open_menu(s, size=(1600, 1200), env={"XDG_DATA_HOME": data_home})
        said = [l for l in s.stderr_text().splitlines() if "settings" in l]
        h.check(len(said) == 2 and "line 2" in said[0] and "line 4" in said[1],
                "the damaged lines were said as %r" % said)
        # Window 2x -> 1x, then Play: the match opens in the 800 x 600 window.
        press(s, "Up", "Up", "Up", "Left", "Down", "Down", "Down", "Return")
        s.find_window(size=(h.WINDOW_W, h.WINDOW_H))
        wait_for(s, in_a_match, "the match in the 1x window")
        tap(s, "Escape")
        wait_for(s, title_shown, "the menu after the match")
        unrecorded = [l for l in s.stderr_text().splitlines() if "unrecorded" in l]
        h.check(len(unrecorded) == 1 and data_home in unrecorded[0], "the unrecorded match was said as %r"
                % unrecorded)
        quits_with_escape(s)
        h.check(settings(s) == {"blue": "hard", "red": "keyboard", "rounds": "3", "network": "off", "address": "",
                                "window": "1"}, "the settings file holds %r" % settings(s))


def computer_matches(args):
    cpu = ["--cpu", "1:easy", "--cpu", "2:hard"]
    with h.Session(args.game, args.data) as s:
        # One round, which the computer's hard red ship takes from its easy blue one
        # and the match ends by itself, back on the menu with the result.
        open_menu(s, "--rounds", "1", *cpu)
        press(s, "Return")
        wait_for(s, in_a_match, "the match")
        wait_for(s, title_shown, "the menu after the match's one round", timeout=25)
        h.check("result: player 2 wins 0 : 1" in s.stderr_text(), "stderr: %r" % s.stderr_text())
        h.check(s.screenshot("result").lit_in(40, 478, 760, 500) > 100, "no result on the menu")
        h.check(len(recordings(s)) == 1, "recordings: %r" % recordings(s))
        frames = replays_as_the_computer_plays(args, s, recordings(s)[0], cpu)
        alone = h.run([args.replay, "--data", args.data, "--rounds", "1", "--frames", "100000"] + cpu + ["/dev/null"],
                      timeout=60, cwd=s.dir)
        h.check(len(frames) == len(alone.stdout.splitlines()), "the menu's match ran %d frames, the computer's "
                "own %d" % (len(frames), len(alone.stdout.splitlines())))

        # Another in the same run, ended with Escape: recorded apart, the same match again.
        press(s, "Return")
        wait_for(s, in_a_match, "the second match")
        time.sleep(1.5)
        tap(s, "Escape")
        wait_for(s, title_shown, "the menu after the second match")
        h.check(len(recordings(s)) == 2, "recordings: %r" % recordings(s))
        second = replays_as_the_computer_plays(args, s, recordings(s)[1], cpu)
        h.check(second == frames[:len(second)], "the second match is not the first one again")
        h.check(h.script_frames(recordings(s)[0]) == len(frames), "the first recording was changed")

        # Watch the last match: it plays in the window; Escape brings the menu back.
        press(s, *["Down"] * 7 + ["Return"])
        wait_for(s, in_a_match, "the watched match")
        tap(s, "Escape")
        wait_for(s, title_shown, "the menu after watching")
        h.check(len(recordings(s)) == 2, "watching recorded: %r" % recordings(s))
        quits_with_escape(s)
        h.check(s.messages() == [], "message boxes: %r" % s.messages())


def paused(args):
    with h.Session(args.game, args.data) as s:
        open_menu(s, "--cpu", "1", "--cpu", "2")
        press(s, "Return")
        wait_for(s, in_a_match, "the match")
        started = time.time()
        time.sleep(1.0)
        tap(s, "p")
        first = s.screenshot("paused")
        h.check(first.count((250, 250, 550, 330), lambda c: min(c) > 230) > 300, "no \"paused\" over the picture")
        held = 2.0
        time.sleep(held)
        h.check(s.screenshot("still").data == first.data, "the picture moved while paused")
        tap(s, "p")
        time.sleep(1.0)
        h.check(s.screenshot("resumed").data != first.data, "the match did not resume")
        tap(s, "Escape")
        ended = time.time()
        wait_for(s, title_shown, "the menu after the match")
        frames = replays_as_the_computer_plays(args, s, recordings(s)[0])
        # 70 frames a second while it ran, none while paused.
        h.check(len(frames) < (ended - started - held) * 70 + 35,
                "%d frames in %.1f s with %.1f s paused" % (len(frames), ended - started, held))
        quits_with_escape(s)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def show_window(s, window):
    """Makes window the one looked at and typed into, raised over the other (with no
    window manager, the other covers it in screenshots)."""
    s.window = window
    s.x("xdotool", "windowraise", window)
    time.sleep(0.2)


def windows(s):
    r = s.x("xdotool", "search", "--onlyvisible", "--name", "^vorlanth$", check_status=False)
    return r.stdout.decode().split()


def network(args):
    env = {"VORLANTH_NET_ADDRESS": "127.0.0.1"}
    port = free_port()
    with h.Session(args.game, args.data) as s:
        open_menu(s, "--host", "--port", str(port), env=env)
        host_window = s.window
        press(s, "Return")
        wait_for(s, lambda img: img.lit_in(200, 280, 600, 320) >= 40 and not title_shown(img), "the waiting line")

        join_home = os.path.join(s.dir, "joiner")
        os.mkdir(join_home)
        join_err = open(os.path.join(s.dir, "join.err"), "wb")
        joiner = subprocess.Popen([s.game_path, "--menu", "--join", "127.0.0.1:%d" % port], cwd=s.cwd,
                                  env=dict(s.env, HOME=join_home, **env), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=join_err, start_new_session=True)
        try:
            deadline = time.time() + 10
            join_window = None
            while join_window is None:
                h.check(time.time() < deadline and joiner.poll() is None, "no joiner's window")
                others = [w for w in windows(s) if w != host_window]
                join_window = others[0] if others else None
                time.sleep(0.1)
            show_window(s, join_window)
            time.sleep(1.0)
            wait_for(s, title_shown, "the joiner's menu")
            press(s, "Return")
            wait_for(s, in_a_match, "the joiner's match")
            show_window(s, host_window)
            wait_for(s, in_a_match, "the host's match")
            time.sleep(1.0)
            show_window(s, join_window)
            tap(s, "Escape")
            wait_for(s, title_shown, "the joiner's menu after the match")
            show_window(s, host_window)
            wait_for(s, title_shown, "the host's menu after the match")
            h.check(joiner.poll() is None, "the joiner ended with its match")
            host_rec = recordings(s)
            join_folder = os.path.join(join_home, ".local", "share", "vorlanth", "recordings")
            join_rec = [os.path.join(join_folder, n) for n in os.listdir(join_folder)]
            h.check(len(host_rec) == 1 and len(join_rec) == 1, "recordings %r and %r" % (host_rec, join_rec))
            host_frames, host_trace = h.replay_trace(args.replay, args.data, host_rec[0], s.dir)
            _, join_trace = h.replay_trace(args.replay, args.data, join_rec[0], s.dir)
            h.check(len(host_frames) > 70, "the match ran %d frames" % len(host_frames))
            h.check(host_trace == join_trace, "the two recordings replay to different traces")

            show_window(s, join_window)
            s.focus()
            s.x("xdotool", "key", "Escape")
            joiner.wait(10)
            h.check(joiner.returncode == 0, "the joiner's menu quit with status %d" % joiner.returncode)
        finally:
            if joiner.poll() is None:
                joiner.kill()
                joiner.wait()
        s.window = host_window
        quits_with_escape(s)


def network_failures(args):
    env = {"VORLANTH_NET_ADDRESS": "127.0.0.1"}
    port = free_port()
    with h.Session(args.game, args.data) as s:
        # Hosting, given up with Escape while it waits.
        open_menu(s, "--host", "--port", str(port), env=env)
        press(s, "Return")
        wait_for(s, lambda img: not title_shown(img), "the waiting line")
        tap(s, "Escape")
        wait_for(s, title_shown, "the menu after giving up")
        h.check(recordings(s) == [], "a match given up was recorded: %r" % recordings(s))
        # Joining where nobody hosts.
        address = [{".": "period", ":": "colon"}.get(c, c) for c in "127.0.0.1:%d" % port]
        press(s, *["Down"] * 4 + ["Right", "Down"] + address + ["Up"] * 5 + ["Return"])  # join the address
        wait_for(s, lambda img: title_shown(img) and img.lit_in(40, 478, 760, 500) > 100,
                 "the menu with the joiner's message", timeout=15)
        said = "cannot reach the other game at 127.0.0.1:%d" % port
        h.check(said in s.stderr_text(), "the joiner said %r" % s.stderr_text())
        h.check(s.messages() == [], "message boxes: %r" % s.messages())
        quits_with_escape(s)


def whole_screen(args):
    w, hgt = 1280, 800  # the picture centred at (108, 1), 1064 x 798, 1.33 times its size
    x0, y0, k = 108, 1, 1064 / 800
    with h.Session(args.game, args.data, screen=(w, hgt)) as s:
        s.start_game(args=["--menu", "--fullscreen"])
        time.sleep(2.5)
        h.check(s.game.poll() is None, "the game ended: %s" % s.stderr_text()[-500:])
        if "cannot give the game the whole screen" in s.stderr_text():
            print("the display gives no whole screen: only the window's part is tested")
            s.find_window()
        else:
            img = s.screenshot("screen", size=(w, hgt), window="root")
            box = tuple(int(v * k) + (x0 if i % 2 == 0 else y0) for i, v in enumerate(TITLE_BOX))
            h.check(img.count(box, lambda c: h.near(c, TITLE_BLUE, 30)) > 2000 * k * k * 0.8,
                    "no title in the centred picture")
            margins = [(x, y) for y in range(0, hgt, 3) for x in list(range(0, x0)) + list(range(x0 + 1064, w))]
            lit = [p for p in margins if not h.is_black(img.at(*p))]
            h.check(not lit, "%d margin pixels are not black, e.g. %s" % (len(lit), lit[:3]))
        # Window fullscreen -> 1x, then Play: the match opens in the 800 x 600 window.
        s.x("xdotool", "key", "--delay", "80", "Up", "Up", "Up", "Right", "Down", "Down", "Down", "Return")
        s.find_window()
        wait_for(s, in_a_match, "the match in the window")
        tap(s, "Escape")
        wait_for(s, title_shown, "the menu in the window")
        quits_with_escape(s)
        h.check(settings(s)["window"] == "1", "the settings file holds %r" % settings(s))


CASES = {"lines": every_line, "damaged": damaged_settings, "match": computer_matches, "pause": paused,
         "network": network, "network_failures": network_failures, "screen": whole_screen}

if __name__ == "__main__":
    arguments = parse()
    if arguments.case not in CASES:
        print("no case %r" % arguments.case)
        sys.exit(2)
    h.main(lambda: CASES[arguments.case](arguments))
