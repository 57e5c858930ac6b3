#!/usr/bin/env python3
"""A whole match through the game's frame function: a ship hit until its integrity is
gone explodes, leaves the world together with its controller, and the camera turns to
the survivor with a half-size view.

    match_test.py TOOL DATA SCRIPT
"""

import json
import subprocess
import sys

KIND_CONTROLLER, KIND_SHIP, KIND_EXPLOSION = 0, 1, 4


def main(tool, data, script):
    run = subprocess.run([tool, "--data", data, script], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit(f"replay exited with {run.returncode}: {run.stderr}")
    frames = [json.loads(line) for line in run.stdout.splitlines()]

    def of(frame, kind, owner):
        return [o for o in frame["objects"] if o["kind"] == kind and o["owner"] == owner]

    gone = next((i for i, f in enumerate(frames) if not of(f, KIND_SHIP, 1)), None)
    if gone is None:
        sys.exit("ship 1 never left the world")
    before, after = frames[gone - 1], frames[gone]
    problems = []

    dying = of(before, KIND_SHIP, 1)[0]
    if dying["hp"] > 0:
        problems.append(f"ship 1 left with hp {dying['hp']} in the frame before")
    if of(after, KIND_CONTROLLER, 1):
        problems.append("ship 1's controller stayed after its ship")
    if not of(before, KIND_CONTROLLER, 1):
        problems.append("ship 1's controller left before its ship")
    blasts = of(after, KIND_EXPLOSION, 1)
    # Its first picture: one update old, so 29 frames of life left and radius 1.5.
    if not any(b["hp"] == 29 and b["radius"] == 1.5 for b in blasts):
        problems.append(f"no fresh explosion of owner 1 in frame {after['frame']}: {blasts}")
    if not of(after, KIND_SHIP, 2):
        problems.append("ship 2 should still be there")

    # The camera: from the whole world towards 320 x 240, a tenth of the way a frame.
    view_w = [f["camera"][2] for f in frames[gone - 1:gone + 60]]
    if view_w[0] != 640 or view_w[1] != 640 - 32:
        problems.append(f"view width {view_w[:2]}, expected 640 then 608")
    if any(b > a for a, b in zip(view_w, view_w[1:])) or min(view_w) < 320:
        problems.append(f"view width does not close in on 320: {view_w}")
    survivor = of(frames[gone + 59], KIND_SHIP, 2)[0]
    cx, cy, w, h = frames[gone + 59]["camera"]
    if not (cx - w / 2 <= survivor["x"] <= cx + w / 2 and cy - h / 2 <= survivor["y"] <= cy + h / 2):
        problems.append(f"survivor at ({survivor['x']}, {survivor['y']}) is outside the view {frames[gone + 59]['camera']}")

    if problems:
        sys.exit("\n".join(problems))
    print(f"ship 1 exploded in frame {after['frame']}; the camera follows ship 2")


if __name__ == "__main__":
    main(*sys.argv[1:4])
