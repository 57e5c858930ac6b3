#!/usr/bin/env python3
"""The shot sample reaches the sound device when player 1 fires.

ALSA's default device is pointed at its `file` plugin in the test's own HOME, so
everything the library's mixer sends out lands in a WAV file that is read back here.
"""

import math
import os
import struct
import time

import winharness as h

ASOUNDRC = """pcm.!default {
  type file
  slave.pcm "null"
  file "%s"
  format "wav"
}
"""

SHOT_ENTRY = 12
# Ship 1 fires from x 213 of the 640-pixel-wide picture: pan trunc(213 * 255 / 640).
SHOT_PAN = 84


def read_capture(path):
    """Rate, channel count and the 16-bit samples, per channel, around their silent level."""
    with open(path, "rb") as f:
        data = f.read()
    h.check(len(data) > 44 and data[:4] == b"RIFF" and data[8:12] == b"WAVE", "the capture is not a WAV file")
    channels, rate = struct.unpack("<HI", data[22:28])
    bits = struct.unpack("<H", data[34:36])[0]
    h.check(bits == 16, "the capture has %d-bit samples" % bits)
    body = data[44:]
    body = body[:len(body) - len(body) % (2 * channels)]
    raw = struct.unpack("<%dH" % (len(body) // 2), body)
    # The header always says signed; the library's mixer may hand over unsigned samples.
    # Which it is shows in the silence the capture starts with.
    zero = raw[0]
    h.check(zero in (0, 0x8000), "the capture does not start in silence (first sample %#x)" % zero)
    signed = [((v - zero + 0x8000) & 0xFFFF) - 0x8000 for v in raw]
    return rate, [signed[c::channels] for c in range(channels)]


def shot_sample(data_path):
    """Rate and the signed values of the shot sample, as the game's data file holds it."""
    kind, _, _, payload = h.read_datafile(data_path)[SHOT_ENTRY]
    h.check(kind == b"SAMP", "entry %d is not a sample" % SHOT_ENTRY)
    bits, freq, length = struct.unpack(">hHI", payload[:8])
    h.check(bits == 16, "the shot sample has %d bits; this test reads 16-bit samples" % bits)
    values = struct.unpack("<%dH" % length, payload[8:8 + 2 * length])
    return freq, [v - 0x8000 for v in values]  # kept unsigned, low byte first


def stretched(values, factor):
    """The sample played at the mixer's rate: linear steps between its values."""
    out = []
    for k in range(int(len(values) * factor)):
        p = k / factor
        i = int(p)
        nxt = values[i + 1] if i + 1 < len(values) else 0
        out.append(values[i] + (nxt - values[i]) * (p - i))
    return out


def similarity(a, b):
    sa = sum(x * x for x in a)
    sb = sum(x * x for x in b)
    return sum(x * y for x, y in zip(a, b)) / math.sqrt(sa * sb) if sa and sb else 0.0


def body():
    args = h.parse_args()
    with h.Session(args.game, args.data) as s:
        capture = os.path.join(s.dir, "out.wav")
        with open(os.path.join(s.home, ".asoundrc"), "w") as f:
            f.write(ASOUNDRC % capture)
        s.start_game()
        s.find_window()
        s.focus()
        time.sleep(1.0)
        h.check(os.path.exists(capture) and os.path.getsize(capture) > 44,
                "the library's ALSA driver sent nothing to the default device:\n" + s.stderr_text()[-1500:])
        before = os.path.getsize(capture)
        s.hold(["h"], 0.1)
        time.sleep(0.1)
        # Each shot costs energy: the gauge, 50 rows tall at full energy, is shorter now.
        img = s.screenshot("after-h")
        gauge = [y for y in range(h.win(420), h.win(479)) if h.near(img.at(h.win(27), y), (97, 207, 207))]
        h.check(gauge and gauge[0] > h.win(428), "ship 1 did not fire on H (its energy gauge is still full)")
        time.sleep(0.7)
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)
        said = [line for line in s.stderr_text().splitlines()
                if line.startswith("ALSA lib") or "no sound device" in line]
        h.check(not said, "the game said it has no sound, or passed on ALSA's reports: %r" % said)

        rate, channels = read_capture(capture)
        h.check(len(channels) == 2, "the capture has %d channels" % len(channels))
        left, right = channels
        # Whatever was sent before H went down was mixed before it: nothing sounds then.
        quiet = (before - 44) // 4
        h.check(quiet > rate // 4, "too little sound before the shot to judge the silence")
        h.check(not any(left[:quiet]) and not any(right[:quiet]), "sound before anything happened in the game")
        onset = next((i for i in range(quiet, len(left)) if left[i] or right[i]), None)
        h.check(onset is not None, "no sound after H was held")

        # The first shot alone, before the next one (a frame later) joins it: compared
        # over a few milliseconds with the data file's sample at the mixer's rate.
        freq, shot = shot_sample(args.data)
        expected = stretched(shot, rate / freq)
        n = int(rate * 0.008)
        best, lag = max((similarity(left[onset + d:onset + d + n], expected[:n]), d) for d in range(-6, 7))
        h.check(best > 0.99, "the sound after H is not the shot sample (similarity %.3f)" % best)

        # Panned to ship 1's place on the left of the picture: the mixer gives the left
        # channel 255 - pan parts to the right's pan parts.
        span = range(onset + lag, onset + lag + n)
        ratio = sum(abs(left[i]) for i in span) / max(1, sum(abs(right[i]) for i in span))
        want = (255 - SHOT_PAN) / SHOT_PAN
        h.check(abs(ratio - want) < 0.05 * want, "left/right %.3f, not %.3f for pan %d" % (ratio, want, SHOT_PAN))


if __name__ == "__main__":
    h.main(body)
