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
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaklib as s  # noqa: E402
import unplug  # noqa: E402
import win_soaklib as w  # noqa: E402

NAME = "win-unplug"
COM = 51


def main():
    w.ready_or_skip(NAME)
    build, _mode, cycles, seed = s.arguments({"full": 50, "short": 2})
    home = w.WineHome(build, NAME, COM)
    rx = w.Receiver(home.port)
    ok = False
    try:
        rx.plug()
        rx.start()
        start = time.time()
        home.start()
        day = home.day_file()
        if not s.wait_for(lambda: s.read_records(day)[0], 30):
            s.fail(NAME, "no record in 30 s after the start")
        replugs = []
        for cycle in range(cycles):
            time.sleep(random.uniform(1, 3))
            unplugged = time.time()
            rx.unplug()
            if replugs:
                replugs[-1]["unplugged"] = unplugged
            time.sleep(random.uniform(1, 5))
            replugged = time.time()
            rx.plug()
            replugs.append({"replugged": replugged, "unplugged": None})
            opened = len(rx.opened)
            if not s.wait_for(lambda: len(rx.opened) > opened, 10):
                s.fail(NAME, "cycle %d: the port was not reopened within 10 s" % (cycle + 1))
            if not s.wait_for(lambda: any(r["local"] > replugged for r in s.read_records(day)[0]),
                              10):
                s.fail(NAME, "cycle %d: no record within 10 s of the replug" % (cycle + 1))
        time.sleep(random.uniform(1, 3))
        replugs[-1]["unplugged"] = time.time()
        home.stop()
        rx.stop()
        s.same_day_or_skip(NAME, start)
        unplug.NAME = NAME
        unplug.check(home, rx, replugs, seed)
        ok = True
    finally:
        s.finish(home, rx, ok)


if __name__ == "__main__":
    main()
