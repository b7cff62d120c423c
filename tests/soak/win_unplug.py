#!/usr/bin/python3
"""Unplug and replug for orvitel.exe under Wine: the pty behind its COM port
goes away for 1 to 5 s and comes back as a new pty behind the same path,
many times over.

  win_unplug.py BUILD_DIR [full|short|COUNT] [seed]

BUILD_DIR is the windows preset's build. Counted as unplug.py counts for
the Linux program: the fix back (the first record after data came back,
with status "fix") within 2.1 s of the first sentence written once the
program had the new pty open, records at most 1.3 s apart until the next
unplug, and every GPS second fed from the first reported fix on recorded
but for the 1-second interval rule and a sentence cut by the unplug.
While unplugged the port's path is gone, as a USB receiver's is.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaklib as s  # noqa: E402
import unplug  # noqa: E402
import win_soaklib as w  # noqa: E402

NAME = "win-unplug"
COM = 51
FIRST_RECORD_WITHIN = 30


def main():
    w.ready_or_skip(NAME)
    build, _mode, cycles, seed = s.arguments({"full": 50, "short": 2})
    home = w.WineHome(build, NAME, COM)
    rx = w.Receiver(home.port)
    ok = False
    try:
        replugs = unplug.unplug_and_replug(NAME, home, rx, cycles, FIRST_RECORD_WITHIN)
        unplug.check(NAME, home, rx, replugs, seed)
        ok = True
    finally:
        s.finish(home, rx, ok)


if __name__ == "__main__":
    main()
