#!/usr/bin/python3
"""Unplug and replug: the receiver's pty goes away for 1 to 5 s and comes
back as a new pty behind the same port path, many times over.

  unplug.py BUILD_DIR [full|short|COUNT] [seed]

After each replug the program reopens the port by itself; "data back" is the
first sentence written once it has the new pty open. Checked per cycle:
- the program reports a fix (its first record after the replug, whose status
  is "fix") within 2.1 s of data back;
- from that first reported fix until the next unplug no append is lost:
  consecutive records are at most 1.3 s apart by the PC clock (one a second,
  and an append needs more than 1 s since the last, ticks are 100 ms apart);
- every GPS second fed from the first reported fix on has a record, except
  seconds passed over by the 1-second interval rule (both neighbours
  recorded) and the last sentence when it was written less than 0.5 s
  before the unplug; both are counted and reported.
Each record is whole and holds a GPS second that was fed.
"""

import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaklib as s  # noqa: E402

NAME = "unplug"
FIX_RETURN_LIMIT = 2.1
LARGEST_GAP = 1.3
# A sentence written this shortly before the unplug may go with the pty
# before the program reads it: closing the pty's other side discards it.
CUT_BY_UNPLUG = 0.5
FIRST_RECORD_WITHIN = 15


def main():
    build, mode, cycles, seed = s.arguments({"full": 100, "short": 3})
    home = s.Home(build, NAME)
    rx = s.Receiver(home.port)
    ok = False
    try:
        replugs = unplug_and_replug(NAME, home, rx, cycles, FIRST_RECORD_WITHIN)
        check(NAME, home, rx, replugs, seed)
        ok = True
    finally:
        s.finish(home, rx, ok)


def unplug_and_replug(name, home, rx, cycles, first_within):
    """The cycles, with the program stopped at the end; returns each cycle's
    {replugged, unplugged} times for check."""
    rx.plug()
    rx.start()
    start = time.time()
    home.start()
    day = home.day_file()
    if not s.wait_for(lambda: s.read_records(day)[0], first_within):
        s.fail(name, "no record in %d s after the start" % first_within)
    replugs = []
    for cycle in range(cycles):
        # Data for 1 to 3 s after the fix came back, then the unplug.
        time.sleep(random.uniform(1, 3))
        unplugged = time.time()
        rx.unplug()
        if replugs:
            replugs[-1]["unplugged"] = unplugged
        time.sleep(random.uniform(1, 5))
        # Counted before the plug: the program may open the new pty
        # before the next line runs.
        opened = len(rx.opened)
        replugged = time.time()
        rx.plug()
        replugs.append({"replugged": replugged, "unplugged": None})
        if not s.wait_for(lambda: len(rx.opened) > opened, 10):
            s.fail(name, "cycle %d: the port was not reopened within 10 s" % (cycle + 1))
        if not s.wait_for(lambda: any(r["local"] > replugged for r in s.read_records(day)[0]),
                          10):
            s.fail(name, "cycle %d: no record within 10 s of the replug" % (cycle + 1))
    time.sleep(random.uniform(1, 3))
    replugs[-1]["unplugged"] = time.time()
    home.stop()
    rx.stop()
    s.same_day_or_skip(name, start)
    return replugs


def check(name, home, rx, replugs, seed):
    records, data, end = s.read_records(home.day_file())
    if end != len(data):
        s.fail(name, "the day file has %d bytes that are not a whole record" % (len(data) - end))
    if home.dump_count(home.day_file()) != len(records):
        s.fail(name, "the program's loader does not read the %d records" % len(records))
    fed_seconds = {second for _, second in rx.fed}
    for r in records:
        if r["gps"] not in fed_seconds:
            near = [f for f in rx.fed if abs(f[1] - r["gps"]) < 4]
            s.fail(name, "a record at byte %d (local %.3f) holds GPS second %d, never fed; "
                   "fed then: %s" % (r["at"], r["local"], r["gps"], near))
    returns, first_skipped, wanted, recorded, interval, cut, lost = [], 0, 0, 0, 0, 0, []
    recorded_seconds = {r["gps"] for r in records}
    for n, cycle in enumerate(replugs, start=1):
        fed = [f for f in rx.fed_after(cycle["replugged"]) if f[0] < cycle["unplugged"]]
        if not fed:
            s.fail(name, "cycle %d: no data between replug and unplug" % n)
        back = fed[0][0]
        mine = [r for r in records if back < r["local"] < cycle["unplugged"]]
        if not mine:
            s.fail(name, "cycle %d: no record after data came back" % n)
        first = mine[0]
        if first["status"] != s.STATUS_FIX:
            s.fail(name, "cycle %d: first record has status %d" % (n, first["status"]))
        returns.append(first["local"] - back)
        if returns[-1] > FIX_RETURN_LIMIT:
            s.fail(name, "cycle %d: fix back %.3f s after data" % (n, returns[-1]))
        if first["gps"] != fed[0][1]:
            first_skipped += 1
        for a, b in zip(mine, mine[1:]):
            if b["local"] - a["local"] > LARGEST_GAP:
                s.fail(name, "cycle %d: %.3f s between records at %.3f and %.3f" %
                       (n, b["local"] - a["local"], a["local"], b["local"]))
        for _, second in fed:
            if second < first["gps"]:
                continue
            wanted += 1
            if second in recorded_seconds:
                recorded += 1
            elif second - 1 in recorded_seconds and second + 1 in recorded_seconds:
                interval += 1
            elif second == fed[-1][1] and cycle["unplugged"] - fed[-1][0] < CUT_BY_UNPLUG:
                cut += 1
            else:
                lost.append((n, second, fed, cycle["unplugged"]))
    for n, second, fed, unplugged in lost:
        print("  cycle %d: GPS second %d has no record; unplugged at %.3f; fed: %s" %
              (n, second, unplugged, ", ".join("%.3f/%d" % f for f in fed)))
        print("    records: " + ", ".join("%.3f/%d" % (r["local"], r["gps"]) for r in records
                                           if abs(r["gps"] - second) < 4))
    if lost:
        s.fail(name, "%d GPS seconds with data and a fresh fix have no record" % len(lost))
    s.say(name, "%d cycles (seed %d): %d records; fix back after data in %.3f s at most "
          "(mean %.3f); %d of %d GPS seconds after the first reported fix recorded, "
          "%d passed over by the 1-second interval rule, %d sent just before an unplug and "
          "not read; in %d cycles the first sentence after the replug gave no record" %
          (len(replugs), seed, len(records), max(returns), sum(returns) / len(returns),
           recorded, wanted, interval, cut, first_skipped))


if __name__ == "__main__":
    main()
