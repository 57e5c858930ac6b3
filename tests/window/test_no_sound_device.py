#!/usr/bin/env python3
"""Without a sound device the game plays silent and says so in one line on stderr,
instead of passing on ALSA's reports of its search for a card.

ALSA is pointed at a card number no machine has, in the test's own HOME, so the
search fails the same way on a machine with a sound card as on one without.
"""

import winharness as h

ASOUNDRC = "defaults.pcm.card 9\ndefaults.ctl.card 9\n"
NO_SOUND = "vorlanth: no sound device found, the game plays silent"


def body():
    args = h.parse_args()
    with h.Session(args.game, args.data) as s:
        with open(s.home + "/.asoundrc", "w") as f:
            f.write(ASOUNDRC)
        s.start_game()
        s.find_window()
        s.focus()
        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)
        lines = s.stderr_text().splitlines()
        h.check(not any(line.startswith("ALSA lib") for line in lines), "ALSA's reports reached stderr:\n"
                + "\n".join(lines[:12]))
        h.check(lines.count(NO_SOUND) == 1, "not once %r on stderr: %r" % (NO_SOUND, lines))


if __name__ == "__main__":
    h.main(body)
