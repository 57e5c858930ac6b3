"""Runs the real game in a window of its own X server and looks at what it shows.

Every run gets a fresh Xvfb (it picks a free display number itself), a temporary
HOME, a working directory holding the data file, and a stand-in `xmessage` first
on PATH, so the library's message boxes are recorded instead of waiting for a click.
Everything started here is stopped again on the way out, also after a failure.
"""

import argparse
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

WINDOW_W, WINDOW_H = 800, 600
COLOURED = 48  # the brightest channel of a pixel that is part of something drawn
SCALE = 1.25  # the 640 x 480 picture is stretched to the 800 x 600 window

# Records the message box the game asked for instead of showing it, one file per box
# (named after its process) with its arguments separated by NUL bytes, and answers as
# xmessage does when its only button is pressed; with XMESSAGE_HOLD set, it waits as a
# box nobody answers does.
XMESSAGE_SCRIPT = """#!/bin/sh
printf '%s\\0' "$@" > "$XMESSAGE_DIR/box.$$"
[ -n "$XMESSAGE_HOLD" ] && exec sleep 60
exit 101
"""

TOOLS = ("Xvfb", "xdotool", "xwininfo", "import", "convert")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def parse_args(extra=()):
    p = argparse.ArgumentParser()
    p.add_argument("--game", required=True)
    p.add_argument("--data", required=True)
    for name in extra:
        p.add_argument(name, required=True)
    args = p.parse_args()
    for name in ("game", "data", "replay"):
        if getattr(args, name, None):
            setattr(args, name, os.path.abspath(getattr(args, name)))  # the programs run in folders of their own
    return args


def main(body):
    """Runs one test body with a hard time limit; exit status 0 means it passed."""
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("missing tools: %s (tools/install-deps.sh installs them)" % " ".join(missing))
        sys.exit(1)

    def too_long(*_):
        raise Failure("the test ran out of time")

    def stopped(*_):
        raise Failure("the test was stopped")

    # Either way the sessions still stop their game and X server on the way out.
    signal.signal(signal.SIGALRM, too_long)
    signal.signal(signal.SIGTERM, stopped)
    signal.alarm(50)
    try:
        body()
    except Failure as e:
        print("FAIL:", e)
        sys.exit(1)
    finally:
        signal.alarm(0)
    print("ok")


def run(cmd, env=None, timeout=10, check_status=True, **kw):
    r = subprocess.run(cmd, env=env, timeout=timeout, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if check_status and r.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(cmd), r.returncode, r.stderr.decode(errors="replace")))
    return r


class Image:
    """An RGB picture, read from a binary PPM."""

    def __init__(self, ppm):
        parts = []
        pos = 0
        while len(parts) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos) + 1
                continue
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            parts.append(ppm[pos:end])
            pos = end
        check(parts[0] == b"P6" and parts[3] == b"255", "not an 8-bit binary PPM")
        self.w, self.h = int(parts[1]), int(parts[2])
        self.data = ppm[pos + 1:pos + 1 + 3 * self.w * self.h]
        check(len(self.data) == 3 * self.w * self.h, "PPM cut short")

    def at(self, x, y):
        i = 3 * (y * self.w + x)
        return tuple(self.data[i:i + 3])

    def pixels(self, x0, y0, x1, y1):
        """Every (x, y, colour) of the rectangle [x0, x1) x [y0, y1)."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                yield x, y, self.at(x, y)

    def lit(self):
        """One byte per pixel, 1 where the pixel is coloured (not black or nearly so)."""
        if not hasattr(self, "_lit"):
            d = self.data
            brightest = bytes(map(max, d[0::3], d[1::3], d[2::3]))
            self._lit = brightest.translate(bytes(int(v >= COLOURED) for v in range(256)))
        return self._lit

    def lit_in(self, x0, y0, x1, y1):
        lit = self.lit()
        return sum(sum(lit[y * self.w + x0:y * self.w + x1]) for y in range(y0, y1))

    def count(self, box, test):
        return sum(1 for _, _, c in self.pixels(*box) if test(c))

    def reduced(self, n):
        """The picture with every n-th pixel of every n-th row: an n-times enlargement
        made smaller again."""
        rows = [self.data[3 * self.w * y:3 * self.w * (y + 1)] for y in range(0, self.h, n)]
        cut = b"".join(b"".join(row[i:i + 3] for i in range(0, len(row), 3 * n)) for row in rows)
        return Image(b"P6 %d %d 255\n" % (self.w // n, self.h // n) + cut)


def replay_trace(replay, data, script, cwd, timeout=60):
    """The trace of a key script in the replay tool, one JSON object a frame, and its
    text."""
    import json
    r = run([replay, "--data", data, script], timeout=timeout, cwd=cwd)
    text = r.stdout.decode()
    return [json.loads(line) for line in text.splitlines()], text


def script_frames(path):
    """How many frames a key script covers (its counts added up)."""
    total = 0
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                total += int(words[0])
    return total


def read_picture(path, tmpdir):
    """Any picture ImageMagick reads (BMP, PNG, ...) as an Image."""
    out = os.path.join(tmpdir, "read.ppm")
    run(["convert", path, "-depth", "8", "ppm:" + out], timeout=20)
    with open(out, "rb") as f:
        return Image(f.read())


# Colour tests. A colour asked for comes out exactly at 24 bits, rounded to 5-6-5 at
# 16 and as the palette's nearest at 8, hence the tolerances.
def near(c, want, tol=24):
    return all(abs(a - b) <= tol for a, b in zip(c, want))


def is_black(c):
    return max(c) <= 16


def is_telemetry_blue(c):
    return c[2] >= 200 and c[0] <= 60 and c[1] <= 60


def is_red(c):
    return c[0] >= 200 and c[1] <= 60 and c[2] <= 60


def is_magenta(c):
    return c[0] >= 200 and c[2] >= 200 and c[1] <= 60


def read_datafile(path):
    """The top-level entries of an uncompressed Allegro data file: (type, name, start, payload),
    start being where the entry's type field lies in the file."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"slh.ALL.", "%s is not an uncompressed Allegro data file" % path)
    count = struct.unpack(">I", data[8:12])[0]
    entries = []
    pos = 12
    for _ in range(count):
        name = ""
        while data[pos:pos + 4] == b"prop":
            size = struct.unpack(">I", data[pos + 8:pos + 12])[0]
            if data[pos + 4:pos + 8] == b"NAME":
                name = data[pos + 12:pos + 12 + size].decode(errors="replace")
            pos += 12 + size
        kind = data[pos:pos + 4]
        size = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        entries.append((kind, name, pos, data[pos + 12:pos + 12 + size]))
        pos += 12 + size
    return entries


def six_to_eight(v):
    """The library's widening of a 6-bit palette component."""
    return (v << 2) | (v >> 4)


def game_palette(path):
    """The 256 colours of the Game_palette object, as 8-bit RGB."""
    for kind, name, _, payload in read_datafile(path):
        if kind == b"PAL " and name == "Game_palette":
            return [tuple(six_to_eight(payload[4 * i + c]) for c in range(3)) for i in range(256)]
    raise Failure("no Game_palette in " + path)


def bitmap_entry(path, index):
    """Width, height and palette indexes (row by row) of an 8-bit bitmap entry."""
    kind, name, _, payload = read_datafile(path)[index]
    check(kind == b"BMP ", "entry %d is not a bitmap" % index)
    bits, w, hgt = struct.unpack(">hHH", payload[:6])
    check(bits == 8, "entry %d is a %d-bit bitmap; this test reads 8-bit ones" % (index, bits))
    return w, hgt, payload[6:6 + w * hgt]


def check_sprite_drawn(img, data_path, index, top_left, label, half_turn=False, tol=12):
    """A sprite drawn at one back-buffer pixel per sprite pixel, unturned or turned by half a
    turn, with its top-left corner at top_left (back-buffer pixels): opaque pixels show their
    palette colour, mask pixels (index 0) let the background through. Only pixels whose
    neighbours all share their value are looked at, so that the stretch to the window
    cannot show a neighbour instead."""
    palette = game_palette(data_path)
    w, hgt, pixels = bitmap_entry(data_path, index)
    bx, by = top_left
    good = bad = shown_mask = 0
    for j in range(1, hgt - 1):
        for i in range(1, w - 1):
            v = pixels[j * w + i]
            if any(pixels[(j + dj) * w + i + di] != v for dj in (-1, 0, 1) for di in (-1, 0, 1)):
                continue
            x, y = (w - 1 - i, hgt - 1 - j) if half_turn else (i, j)
            c = img.at(win(bx + x), win(by + y))
            if v == 0:
                ok = background(c)
                shown_mask += 0 if ok else 1
            else:
                ok = near(c, palette[v], tol)
            good, bad = good + ok, bad + (not ok)
    check(bad <= 2, "%s: %d of %d sprite pixels wrong (%d mask pixels not transparent)"
          % (label, bad, good + bad, shown_mask))
    check(good >= 20, "%s: too few pixels to compare" % label)


class Session:
    """One X server, one sandbox, at most one game at a time."""

    def __init__(self, game, data, depth=24, with_data=True, xvfb_extra=(), screen=(1024, 768)):
        self.xvfb_extra = list(xvfb_extra)
        self.screen = screen
        self.game_path = os.path.abspath(game)
        self.data_path = os.path.abspath(data)
        self.depth = depth
        self.with_data = with_data
        self.game = None
        self.window = None
        self.xvfb = None

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="vorlanth-window-")
        self.home = os.path.join(self.dir, "home")
        self.cwd = os.path.join(self.dir, "run")
        self.bin = os.path.join(self.dir, "bin")
        for d in (self.home, self.cwd, self.bin):
            os.mkdir(d)
        if self.with_data:
            shutil.copy(self.data_path, os.path.join(self.cwd, "vorlanth.dat"))
        stand_in = os.path.join(self.bin, "xmessage")
        with open(stand_in, "w") as f:
            f.write(XMESSAGE_SCRIPT)
        os.chmod(stand_in, 0o755)
        self.xmessage_dir = os.path.join(self.dir, "boxes")
        os.mkdir(self.xmessage_dir)
        self.env = {
            "PATH": self.bin + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XMESSAGE_DIR": self.xmessage_dir,
            "LANG": "C",
        }
        self.start_x()
        return self

    def __exit__(self, *exc):
        self.stop_game()
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait(5)
        if exc[0] is not None or os.environ.get("VORLANTH_KEEP"):
            print("kept for a look:", self.dir)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    # --- the X server -------------------------------------------------------
    def start_x(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx%d" % (self.screen + (self.depth,)),
             "-nolisten", "tcp", "-noreset"] + self.xvfb_extra,
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.dir, "xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        deadline = time.time() + 10
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n") and time.time() < deadline:
            try:
                chunk = os.read(read_end, 16)
            except BlockingIOError:
                chunk = None
            if chunk == b"":
                break
            if chunk:
                number += chunk
            else:
                time.sleep(0.02)
        os.close(read_end)
        check(number.strip().isdigit(), "Xvfb did not start at depth %d" % self.depth)
        self.display = ":" + number.strip().decode()
        self.env["DISPLAY"] = self.display

    def x(self, *cmd, timeout=10, check_status=True):
        return run(list(cmd), env=self.env, timeout=timeout, check_status=check_status)

    # --- the game -------------------------------------------------------------
    def start_game(self, env_extra=None, drop=(), args=()):
        """Starts the game with these command-line arguments, in the sandbox's folder."""
        env = dict(self.env)
        env.update(env_extra or {})
        for k in drop:
            env.pop(k, None)
        self.out = open(os.path.join(self.dir, "game.out"), "wb")
        self.err = open(os.path.join(self.dir, "game.err"), "wb")
        self.game = subprocess.Popen([self.game_path] + list(args), cwd=self.cwd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.out, stderr=self.err, start_new_session=True)
        self.window = None
        return self.game

    def stop_game(self):
        if self.game is not None and self.game.poll() is None:
            os.killpg(self.game.pid, signal.SIGKILL)
            self.game.wait(5)

    def wait_exit(self, timeout=10):
        """The game's exit status; a run that does not end in time is a failure."""
        try:
            status = self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within %g s" % timeout)
        check(status >= 0, "the game was killed by signal %d" % -status)
        return status

    def stderr_text(self):
        self.err.flush()
        with open(self.err.name, "rb") as f:
            return f.read().decode(errors="replace")

    def messages(self):
        """The texts of the message boxes asked for (the last argument of each call)."""
        texts = []
        for name in sorted(os.listdir(self.xmessage_dir)):
            with open(os.path.join(self.xmessage_dir, name), "rb") as f:
                args = f.read().split(b"\0")[:-1]
            texts.append(args[-1].decode(errors="replace") if args else "")
        return texts

    def find_window(self, timeout=10, size=(WINDOW_W, WINDOW_H)):
        """The game's top-level window, once it is mapped at its final size (800 x 600
        unless told). The library opens a small probe mode first and then turns the same
        window into the game's, so a window seen early may still change."""
        deadline = time.time() + timeout
        seen = None
        while time.time() < deadline:
            check(self.game.poll() is None, "the game ended before its window appeared (status %s): %s"
                  % (self.game.returncode, self.stderr_text()[-800:]))
            r = self.x("xdotool", "search", "--onlyvisible", "--name", "^vorlanth$", check_status=False)
            ids = r.stdout.split()
            if ids:
                self.window = ids[0].decode()
                seen = self.window_geometry()
                if (seen.get("Width"), seen.get("Height")) == (str(size[0]), str(size[1])):
                    return self.window
            time.sleep(0.05)
        if seen:
            raise Failure("the game's window is %sx%s, not %dx%d"
                          % (seen.get("Width"), seen.get("Height"), size[0], size[1]))
        raise Failure("no game window within %g s" % timeout)

    def window_geometry(self):
        r = self.x("xwininfo", "-id", self.window, check_status=False)
        info = {}
        for line in r.stdout.decode().splitlines():
            if ":" in line:
                k, v = line.split(":", 1)
                info[k.strip()] = v.strip()
        return info

    def focus(self, timeout=5):
        """Gives the game's window the keyboard. With no window manager nothing else does,
        and the pointer the game parks at its corner would send keys to the desktop."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.x("xdotool", "windowfocus", "--sync", self.window, check_status=False, timeout=3)
            r = self.x("xdotool", "getwindowfocus", check_status=False)
            if r.stdout.strip().decode() == self.window:
                return
            time.sleep(0.05)
        raise Failure("the game's window did not take the keyboard focus")

    def key_down(self, *keys):
        if self.window is not None:
            self.focus()
        self.x("xdotool", "keydown", *keys)

    def key_up(self, *keys):
        self.x("xdotool", "keyup", *keys)

    def hold(self, keys, seconds):
        self.key_down(*keys)
        time.sleep(seconds)
        self.key_up(*keys)

    def quit_with_escape(self, timeout=10):
        """Holds Escape until the game has gone; returns its exit status."""
        self.focus()
        self.key_down("Escape")
        try:
            return self.wait_exit(timeout)
        finally:
            self.x("xdotool", "keyup", "Escape", check_status=False)

    def screenshot(self, name="shot", size=(WINDOW_W, WINDOW_H), window=None):
        """What the game's window (or another, such as "root") shows now, 800 x 600
        unless told."""
        check(self.game.poll() is None, "the game ended (status %s)" % self.game.returncode)
        path = os.path.join(self.dir, name + ".ppm")
        self.x("import", "-window", window or self.window, "-depth", "8", "ppm:" + path, timeout=20)
        with open(path, "rb") as f:
            img = Image(f.read())
        check((img.w, img.h) == tuple(size), "screenshot is %dx%d" % (img.w, img.h))
        return img


# --- what the game's picture holds, in window pixels ---------------------------------
def win(b):
    """The first window pixel that shows back-buffer pixel b: the stretch shows back-buffer
    pixel floor(0.8 X) at window pixel X."""
    return math.ceil(b * SCALE)


# At the full view a world point (x, y) lands on back-buffer pixel (x, 480 - y).
SHIP1_AT = (win(213), win(480 - 240))
SHIP2_AT = (win(426), win(480 - 245))
SPRITE_BOX = 24  # half-size of the box searched around a ship's centre, window pixels


def box_around(centre, half=SPRITE_BOX):
    x, y = centre
    return (x - half, y - half, x + half + 1, y + half + 1)


def coloured(c):
    return max(c) >= COLOURED


def background(c):
    """Black, or one of the starfield's grey stars."""
    return is_black(c) or c[0] == c[1] == c[2]


# Both players' bars at the back-buffer columns the HUD uses: rung bitmap entry,
# ladder x, gauge left and right x, gauge colour.
BARS = [("player 1", 2, 10, 25, 30, (97, 207, 207)),
        ("player 2", 3, 620, 613, 618, (97, 255, 190))]


def check_bars(img, label, data_path, tol=24):
    """Full integrity and energy: 100 rungs two rows apart from row 477 up, each the top row
    of the player's rung bitmap, and a gauge over rows 428 to 478, six columns wide."""
    palette = game_palette(data_path)
    for player, entry, ladder_x, left, right, colour in BARS:
        w, _, strip = bitmap_entry(data_path, entry)
        rung = [palette[v] for v in strip[:14]]
        wrong = 0
        for n in range(1, 101):
            row = 480 - 2 * n - 1
            for i in range(14):
                wrong += not near(img.at(win(ladder_x + i), win(row)), rung[i], tol)
                wrong += not background(img.at(win(ladder_x + i), win(row + 1)))
        check(wrong <= 4, "%s: %s's ladder: %d pixels wrong" % (label, player, wrong))
        for row in (278, 277, 276):
            check(all(background(img.at(win(ladder_x + i), win(row))) for i in range(14)),
                  "%s: %s's ladder goes above 100 rungs (row %d)" % (label, player, row))
        wrong = sum(not near(img.at(win(x), win(row)), colour, tol) for x in range(left, right + 1)
                    for row in range(428, 479))
        check(wrong <= 2, "%s: %s's gauge: %d pixels not in %s (one is %s)"
              % (label, player, wrong, colour, img.at(win(left), win(450))))
        edges = [(x, 427) for x in range(left, right + 1)] + [(left - 1, 450), (right + 1, 450), (left, 479)]
        check(all(background(img.at(win(x), win(y))) for x, y in edges),
              "%s: %s's gauge is larger than rows 428-478, columns %d-%d" % (label, player, left, right))


# Places where the opening picture holds something other than the rock.
NOT_THE_ROCK = [(0, 0, 160, 100), (0, 330, 45, 600), (755, 330, 800, 600),
                box_around(SHIP1_AT), box_around(SHIP2_AT)]


def rock_centre(img, cell=10):
    """Centre (window pixels) and size in cells of the one big solid shape outside the ships,
    bars and readout; stars are single pixels and never fill a cell."""
    cells = []
    for cy in range(0, img.h, cell):
        for cx in range(0, img.w, cell):
            if any(x0 < cx + cell and cx < x1 and y0 < cy + cell and cy < y1 for x0, y0, x1, y1 in NOT_THE_ROCK):
                continue
            if img.lit_in(cx, cy, min(cx + cell, img.w), min(cy + cell, img.h)) >= 0.6 * cell * cell:
                cells.append((cx + cell / 2, cy + cell / 2))
    if not cells:
        return None, 0
    return (sum(c[0] for c in cells) / len(cells), sum(c[1] for c in cells) / len(cells)), len(cells)


def ship_top_left(data_path, index, x, y):
    """Back-buffer corner of a ship's sprite at world point (x, y) in the full view."""
    w, hgt, _ = bitmap_entry(data_path, index)
    return (x - w // 2, 480 - y - hgt // 2)


def check_layout(img, label, data_path, palette_tolerance=24):
    """The opening picture of a match, both ships at rest and the view full: the ships'
    sprites, the rock, the bars and the readout where they belong, no mask colour shown."""
    check_sprite_drawn(img, data_path, 10, ship_top_left(data_path, 10, 213, 240), label + ": ship 1")
    check_sprite_drawn(img, data_path, 11, ship_top_left(data_path, 11, 426, 245), label + ": ship 2",
                       half_turn=True)
    centre, size = rock_centre(img)
    check(size >= 15, "%s: no big rock in the picture" % label)
    check_bars(img, label, data_path, palette_tolerance)
    blue = img.count((0, 10, 150, 90), is_telemetry_blue)
    check(blue >= 150, "%s: no blue telemetry at the top left (%d blue pixels)" % (label, blue))
    check(img.count((0, 90, 150, 100), is_red) >= 20, "%s: no red time to contact at y 90" % label)
    magenta = img.count((0, 0, img.w, img.h), is_magenta)
    check(magenta == 0, "%s: %d magenta pixels: a sprite's mask colour is shown" % (label, magenta))


def wait_for_opening(session, data_path, timeout=8, palette_tolerance=24):
    """The first screenshot that shows the whole opening picture; the view takes about
    fifty frames to widen to the whole world."""
    deadline = time.time() + timeout
    time.sleep(0.8)
    while True:
        img = session.screenshot("opening")
        try:
            check_layout(img, "opening picture", data_path, palette_tolerance)
            return img
        except Failure:
            if time.time() > deadline:
                raise
        time.sleep(0.2)
