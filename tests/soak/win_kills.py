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
import random
import sys
import time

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
        rx.plug()
        rx.start()
        start = time.time()
        day = home.day_file()
        kept = b""
        added, mends = 0, {"torn": 0, "zeros": 0}
        tail = None
        for run in range(1, runs + 1):
            logged = len(home.log())
            began = time.time()
            home.start()
            if not s.wait_for(lambda: s.read_records(day)[2] > len(kept), FIRST_RECORD_WITHIN):
                s.fail(name, "run %d: no record within %d s" % (run, FIRST_RECORD_WITHIN))
            time.sleep(random.uniform(1, 4))
            home.kill()
            records, data, end = s.read_records(day)
            if not data.startswith(kept):
                s.fail(name, "run %d: the bytes before this run changed" % run)
            if end != len(data):
                s.fail(name, "run %d: killed, the file ends in %d bytes that are no record" %
                       (run, len(data) - end))
            mine = [r for r in records if r["at"] >= len(kept)]
            kills.check_run(name, run, mine, rx, began)
            if tail is not None:
                check_mend(name, run, home, day, tail, logged, sum(mends.values()))
            if home.dump_count(day) != len(records):
                s.fail(name, "run %d: the program's loader does not read all %d records" %
                       (run, len(records)))
            added += len(mine)
            kept, tail = data, None
            if powercut and run < runs:
                kind = "torn" if run % 2 else "zeros"
                kept, tail = kills.tear(day, records, data, kind)
                mends[kind] += 1
        s.same_day_or_skip(name, start)
        records, data, end = s.read_records(day)
        if data != kept:
            s.fail(name, "the final file is not what the last run left")
        summary = "%d runs (seed %d): %d records appended, %d in the file, loading whole " \
            "after every kill" % (runs, seed, added, len(records))
        if powercut:
            summary += " (the other %d torn on purpose); %d torn and %d zero-filled tails, " \
                "all mended" % (added - len(records), mends["torn"], mends["zeros"])
        s.say(name, summary)
        ok = True
    finally:
        s.finish(home, rx, ok)


def check_mend(name, run, home, day, tail, logged, tears):
    """The run before this one tore its tail; this run moved it aside and
    logged it with the Windows paths it uses."""
    prefix = os.path.basename(day) + ".torn-"
    sides = sorted((f for f in os.listdir(home.track) if f.startswith(prefix)),
                   key=lambda f: int(f.rsplit("-", 1)[1]))
    if len(sides) != tears:
        s.fail(name, "run %d: %d side files after %d tears" % (run, len(sides), tears))
    side = os.path.join(home.track, sides[-1])
    with open(side, "rb") as f:
        if f.read() != tail:
            s.fail(name, "run %d: the newest side file is not the torn tail" % run)
    line = "В конце файла %s были нечитаемые данные: %d байт перенесено в файл %s" % (
        w.winpath(day), len(tail), w.winpath(side))
    if not any(line in entry for entry in home.log()[logged:]):
        s.fail(name, "run %d: no log line for the mend: %s" % (run, home.log()[logged:]))


if __name__ == "__main__":
    main()
