#!/usr/bin/env python3
"""The game on a desktop of a given colour depth: it opens its window in that depth,
draws the opening picture in the right colours with transparent sprite corners, and
quits with status 0. At 8 bits every colour on the window comes from the game's palette."""

import os
import shutil

import winharness as h

# Colours come through 5-6-5 at 16 bits and exactly at 24; at 8 bits they are the
# palette's nearest, which for the game's own colours are the colours themselves.
TOLERANCE = {8: 24, 16: 10, 24: 4}


def with_loud_colour_zero(data_path, out_path):
    """The data file with palette colour 0, the sprites' mask index, made a bright green.
    Above 8 bits the picture is cleared to black whatever the palette says, so a sprite
    drawn without its mask would now show green boxes; at 8 bits the mask index is the
    background colour itself and nothing can be seen either way."""
    shutil.copy(data_path, out_path)
    for kind, name, start, _ in h.read_datafile(out_path):
        if kind == b"PAL " and name == "Game_palette":
            with open(out_path, "r+b") as f:
                f.seek(start + 12)
                f.write(bytes((20, 50, 10)))
            return
    raise h.Failure("no Game_palette in the data file")


def plays(args, depth, data_path):
    with h.Session(args.game, data_path, depth=depth) as s:
        s.start_game()
        s.find_window()
        h.check(s.window_geometry().get("Depth") == str(depth),
                "the window's depth is %s on a %d-bit desktop" % (s.window_geometry().get("Depth"), depth))
        s.focus()
        shown = h.wait_for_opening(s, data_path, palette_tolerance=TOLERANCE[depth])
        if depth == 8:
            palette = set(h.game_palette(data_path))
            foreign = {c for _, _, c in shown.pixels(0, 0, shown.w, shown.h)} - palette
            h.check(not foreign, "colours not in the game's palette: %s" % sorted(foreign)[:5])
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)


def body():
    args = h.parse_args(["--depth"])
    depth = int(args.depth)
    plays(args, depth, args.data)
    if depth > 8:
        fixture = os.path.join(h.tempfile.mkdtemp(prefix="vorlanth-depth-"), "vorlanth.dat")
        try:
            with_loud_colour_zero(args.data, fixture)
            plays(args, depth, fixture)
        finally:
            shutil.rmtree(os.path.dirname(fixture), ignore_errors=True)


if __name__ == "__main__":
    h.main(body)
