#!/usr/bin/python3
"""Killed mid-recording: run after run, the program records for 1 to 4 s
and is killed with SIGKILL at a random moment, then started again.

  kills.py BUILD_DIR [full|short|COUNT] [seed] [--powercut]

The day file is read after every kill: what it holds then is what that run
had written before it died, and every later state of the file must begin
with it (nothing written is ever lost). Each run must have added whole
records, at most 1.3 s apart by the PC clock, with GPS seconds that were fed.
At the end the program's own loader must read the whole file.

With --powercut the test also tears the file's tail before each restart, as
a power cut at the worst moment would leave it: every other run the last
record is cut short, otherwise it is overwritten with zeros and the file is
made longer with zeros up to the next 4 KB. The next run must move exactly
those bytes to a new side file (logging it) and append after the whole
records before the tear.
"""

import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaklib as s  # noqa: E402

LARGEST_GAP = 1.3
FIRST_RECORD_WITHIN = 15


def tear(path, records, data, kind):
    """Tears the last record; returns (the bytes kept, the torn tail)."""
    last = records[-1]
    kept = data[:last["at"]]
    if kind == "torn":
        tail = data[last["at"]:last["at"] + random.randint(1, last["end"] - last["at"] - 1)]
    else:
        length = len(data) - last["at"]
        length += -len(data) % 4096
        tail = bytes(length)
    with open(path, "wb") as f:
        f.write(kept + tail)
    return kept, tail


def main():
    powercut = "--powercut" in sys.argv
    if powercut:
        sys.argv.remove("--powercut")
    name = "powercut" if powercut else "kills"
    build, mode, runs, seed = s.arguments({"full": 200, "short": 5})
    home = s.Home(build, name)
    rx = s.Receiver(home.port)
    ok = False
    try:
        added, records, mends = record_and_kill(name, home, rx, runs, powercut,
                                                FIRST_RECORD_WITHIN)
        if home.dump_count(home.day_file()) != len(records):
            s.fail(name, "the program's loader does not read all %d records" % len(records))
        s.say(name, "%d runs (seed %d): %d records appended, %d in the file, all loading%s" % (
            runs, seed, added, len(records), mended(powercut, added, records, mends)))
        ok = True
    finally:
        s.finish(home, rx, ok)


def record_and_kill(name, home, rx, runs, powercut, first_within, load_every_run=False,
                    log_path=lambda path: path):
    """The runs, each checked after its kill; returns (records appended, the
    file's records at the end, mends by kind). log_path turns a file's path
    into the one the program logs; load_every_run has the program's loader
    read the whole file after every kill, not only at the end."""
    rx.plug()
    rx.start()
    start = time.time()
    day = home.day_file()
    kept = b""  # what every later state of the file must begin with
    added, mends = 0, {"torn": 0, "zeros": 0}
    tail = None
    for run in range(1, runs + 1):
        logged = len(home.log())
        began = time.time()
        home.start()
        if not s.wait_for(lambda: s.read_records(day)[2] > len(kept), first_within):
            s.fail(name, "run %d: no record within %d s" % (run, first_within))
        time.sleep(random.uniform(1, 4))
        home.kill()
        records, data, end = s.read_records(day)
        if not data.startswith(kept):
            s.fail(name, "run %d: the bytes before this run changed" % run)
        if end != len(data):
            s.fail(name, "run %d: killed, the file ends in %d bytes that are no record" %
                   (run, len(data) - end))
        mine = [r for r in records if r["at"] >= len(kept)]
        check_run(name, run, mine, rx, began)
        if tail is not None:
            check_mend(name, run, home, day, tail, logged, sum(mends.values()), log_path)
        if load_every_run and home.dump_count(day) != len(records):
            s.fail(name, "run %d: the program's loader does not read all %d records" %
                   (run, len(records)))
        added += len(mine)
        kept, tail = data, None
        if powercut and run < runs:
            kind = "torn" if run % 2 else "zeros"
            kept, tail = tear(day, records, data, kind)
            mends[kind] += 1
    s.same_day_or_skip(name, start)
    records, data, end = s.read_records(day)
    if data != kept:
        s.fail(name, "the final file is not what the last run left")
    return added, records, mends


def mended(powercut, added, records, mends):
    """What a power-cut run adds to the summary: the tears and their mends."""
    if not powercut:
        return ""
    return " (the other %d torn on purpose); %d torn and %d zero-filled tails, all mended" % (
        added - len(records), mends["torn"], mends["zeros"])


def check_run(name, run, mine, rx, began):
    if not mine:
        s.fail(name, "run %d: no record" % run)
    fed = {second for _, second in rx.fed}
    for r in mine:
        if r["gps"] not in fed or r["status"] != s.STATUS_FIX or r["local"] < began:
            s.fail(name, "run %d: record at byte %d: GPS %d, status %d, local %.3f" %
                   (run, r["at"], r["gps"], r["status"], r["local"]))
    for a, b in zip(mine, mine[1:]):
        if b["local"] - a["local"] > LARGEST_GAP:
            s.fail(name, "run %d: %.3f s between records" % (run, b["local"] - a["local"]))


def check_mend(name, run, home, day, tail, logged, tears, log_path):
    """The run before this one tore its tail; this run moved it aside and
    logged it with the paths the program uses."""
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
        log_path(day), len(tail), log_path(side))
    if not any(line in entry for entry in home.log()[logged:]):
        s.fail(name, "run %d: no log line for the mend: %s" % (run, home.log()[logged:]))


if __name__ == "__main__":
    main()
