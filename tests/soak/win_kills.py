#!/usr/bin/python3
"""Killed mid-recording, for orvitel.exe under Wine: run after run the
program records for 1 to 4 s and its process is killed (SIGKILL, which
Wine sees as the process vanishing), then started again.

  win_kills.py BUILD_DIR [full|short|COUNT] [seed] [--powercut]

BUILD_DIR is the windows preset's build. Checked as kills.py checks the
Linux program: after every kill the day file holds whole records, every
later state begins with it, each run's records are at most 1.3 s apart and
hold fed GPS seconds, and at the end the program's own loader reads the
whole file. With --powercut the tail is torn before each restart (cut
short, or zeroed up to the next 4 KB) and the next run must move exactly
those bytes to a new side file and log it.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kills  # noqa: E402
import soaklib as s  # noqa: E402
import win_soaklib as w  # noqa: E402

COM = 52
FIRST_RECORD_WITHIN = 30


def main():
    powercut = "--powercut" in sys.argv
    if powercut:
        sys.argv.remove("--powercut")
    name = "win-powercut" if powercut else "win-kills"
    w.ready_or_skip(name)
    build, _mode, runs, seed = s.arguments({"full": 50, "short": 3})
    home = w.WineHome(build, name, COM)
    rx = s.Receiver(home.port)
    ok = False
    try:
        added, records, mends = kills.record_and_kill(name, home, rx, runs, powercut,
                                                      FIRST_RECORD_WITHIN, load_every_run=True,
                                                      log_path=w.winpath)
        s.say(name, "%d runs (seed %d): %d records appended, %d in the file, loading whole "
              "after every kill%s" % (runs, seed, added, len(records),
                                      kills.mended(powercut, added, records, mends)))
        ok = True
    finally:
        s.finish(home, rx, ok)


if __name__ == "__main__":
    main()
