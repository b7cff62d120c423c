#!/usr/bin/python3
"""Long run: the program records at receiver pace for a long time while its
texts change every second; its memory and handles must stay flat.

  longrun.py BUILD_DIR [full|short|SECONDS] [seed]

On Linux there is no capture application window to send the texts to, so
the changing texts come from the templates: all eight slots hold
placeholders (times, speed, heading, position, status) and the receiver's
speed and course change every second, so every slot expands to a new text
on most ticks, as with a peer that changes texts.

Checked: after the first minute (a sixth of a short run) the resident set
(VmRSS) stays within 300 KB and the number of open descriptors does not
change; records are whole, at most 1.3 s apart, and load to the end.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaklib as s  # noqa: E402

NAME = "longrun"
RSS_SPREAD_KB = 300
LARGEST_GAP = 1.3
SAMPLE_EVERY = 5
TEXTS = ["%Speed% km/h %Heading%", "%GPSDate% %GPSTime%", "%Date% %Time%",
         "%Latitude% %Longitude%", "%GpsStatus%", "%tSpeed%", "%Time% %Speed%",
         "%QustomText1%%Time%"]


def status(pid):
    rss = None
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    return rss, len(os.listdir("/proc/%d/fd" % pid))


def main():
    build, mode, seconds, seed = s.arguments({"full": 600, "short": 20})
    warm_up = min(60, seconds / 6)
    home = s.Home(build, NAME, texts=TEXTS)
    rx = s.Receiver(home.port, knots=lambda second: 5 + second % 37 + (second % 10) / 10)
    ok = False
    try:
        rx.plug()
        rx.start()
        start = time.time()
        pid = home.start().pid
        day = home.day_file()
        samples = []
        while time.time() < start + seconds:
            time.sleep(SAMPLE_EVERY)
            if home.process.poll() is not None:
                s.fail(NAME, "the program ended with status %d" % home.process.returncode)
            samples.append((time.time() - start,) + status(pid))
        home.stop()
        rx.stop()
        s.same_day_or_skip(NAME, start)
        steady = [x for x in samples if x[0] >= warm_up]
        rss = [x[1] for x in steady]
        fds = [x[2] for x in steady]
        records, data, end = s.read_records(day)
        if end != len(data) or home.dump_count(day) != len(records):
            s.fail(NAME, "the day file does not load to its end")
        for a, b in zip(records, records[1:]):
            if b["local"] - a["local"] > LARGEST_GAP:
                s.fail(NAME, "%.3f s between records at %.3f" % (b["local"] - a["local"], a["local"]))
        print("  seconds, VmRSS KB, fds: " +
              "; ".join("%d %d %d" % x for x in samples[::max(1, len(samples) // 12)]))
        if max(rss) - min(rss) > RSS_SPREAD_KB:
            s.fail(NAME, "VmRSS from %d to %d KB after the first %d s" %
                   (min(rss), max(rss), warm_up))
        if max(fds) != min(fds):
            s.fail(NAME, "open descriptors from %d to %d" % (min(fds), max(fds)))
        s.say(NAME, "%d s: %d records for %d fixes fed; VmRSS %d..%d KB after %d s "
              "(first sample %d KB), %d open descriptors" %
              (seconds, len(records), len(rx.fed), min(rss), max(rss), warm_up, samples[0][1],
               fds[0]))
        ok = True
    finally:
        s.finish(home, rx, ok)


if __name__ == "__main__":
    main()
