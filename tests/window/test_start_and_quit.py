#!/usr/bin/env python3
"""The game opens its 800 x 600 window, keeps playing, and Escape ends it with status 0."""

import time

import winharness as h


def opens_plays_and_quits(args):
    with h.Session(args.game, args.data) as s:
        s.start_game()
        s.find_window()  # fails unless the window is mapped at 800 x 600

        # Without any key it plays on: still there, and the picture changes as the camera widens.
        first = s.screenshot("early")
        time.sleep(2)
        h.check(s.game.poll() is None, "the game ended by itself: " + s.stderr_text()[-500:])
        later = s.screenshot("later")
        h.check(first.data != later.data, "the picture did not change in 2 s")
        h.check(s.messages() == [], "message boxes during play: %r" % s.messages())

        # It keeps playing without the keyboard focus: the stars still stream.
        root = s.x("xwininfo", "-root").stdout.decode().split("Window id:")[1].split()[0]
        s.x("xdotool", "windowfocus", "--sync", root)
        h.check(s.x("xdotool", "getwindowfocus").stdout.strip().decode() != s.window, "could not take the focus away")
        time.sleep(1)
        h.check(s.screenshot("unfocused").data != later.data, "the picture stood still without the focus")

        status = s.quit_with_escape()
        h.check(status == 0, "Escape ended the game with status %d" % status)


def escape_held_from_the_start(args):
    # The library learns of a key only from the key presses sent to its window, so a
    # key held before the window exists is seen once the server repeats it. A repeat
    # delay of a few milliseconds makes that about as early as the window can know.
    with h.Session(args.game, args.data, xvfb_extra=["-ardelay", "5", "-arinterval", "5"]) as s:
        s.key_down("Escape")
        try:
            started = time.time()
            s.start_game()
            # Hand the window the keyboard as soon as it is there, unless the game has
            # already gone (the pointer may have given it the keyboard first).
            while s.game.poll() is None and time.time() - started < 3:
                try:
                    s.find_window(timeout=0.5)
                    s.focus(timeout=0.5)
                    break
                except h.Failure:
                    pass
            status = s.wait_exit(5)
            h.check(status == 0, "status %d with Escape held from the start" % status)
            h.check(time.time() - started < 3, "took %.1f s to notice Escape" % (time.time() - started))
        finally:
            s.key_up("Escape")


def body():
    args = h.parse_args()
    opens_plays_and_quits(args)
    escape_held_from_the_start(args)


if __name__ == "__main__":
    h.main(body)
