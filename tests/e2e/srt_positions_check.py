#!/usr/bin/python3
"""The SRT files of a video recorded during a live drive, against its day file.

Usage:
  srt_positions_check.py video <day file>
      prints the name of a video (camera 1) that begins before the drive's
      first record and the length in seconds that covers its last one
  srt_positions_check.py check <capture> <talkers> <day file> <srt>...
      every SRT file given must hold the same bytes; the template is
      "%Latitude% %Longitude%", so each entry shows a position or "--- ---".
      Read in order, the positions shown, repeats left out, must be the
      positions of the day file's records (within 1e-6 degrees, the six
      decimals shown), and each one the capture's fix at that record's time.

The day file is read in the documented record layout, independently of the
program; SRT files are code page 1251 or UTF-8 with a byte-order mark.
"""

import math
import struct
import sys
from datetime import datetime, timedelta

from positions_check import capture_fixes, day_records

import x87

EPOCH = datetime(1899, 12, 30)
TOLERANCE = 1e-6
# Loading moves records back by the default time shift (1.5 s); the video
# begins a little before the first one.
LEAD_SECONDS = 3


def fail(message):
    sys.exit("SRT positions check: " + message)


def local_times(path):
    with open(path, "rb") as f:
        data = f.read()
    times, at = [], 0
    while at + 63 <= len(data):
        times.append(EPOCH + timedelta(days=struct.unpack_from("<d", data, at + 1)[0]))
        end = at + 63
        for _ in range(data[at + 62]):
            end += 2 + data[end + 1]
        at = end
    return times


def video(day_file):
    times = local_times(day_file)
    if not times:
        fail("no record in " + day_file)
    start = times[0].replace(microsecond=0) - timedelta(seconds=LEAD_SECONDS)
    length = math.ceil((times[-1] - start).total_seconds()) + 1
    print(start.strftime("CAM1_%y%m%d_%H%M%S_000.avi"), length)


def shown_positions(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data[3:].decode("utf-8") if data[:3] == b"\xef\xbb\xbf" else data.decode("cp1251")
    entries = [e for e in text.split("\r\n\r\n\r\n") if e]
    if not entries:
        fail(path + " has no entry")
    shown = []
    for entry in entries:
        lines = entry.split("\r\n")
        if len(lines) != 3 or " --> " not in lines[1]:
            fail("%s: an entry that is not index, times and one text: %r" % (path, entry))
        if lines[2] == "--- ---":
            continue
        try:
            lat, lon = (float(v.replace(",", ".")) for v in lines[2].split(" "))
        except ValueError:
            fail("%s: entry %s shows %r, no position" % (path, lines[0], lines[2]))
        if not shown or shown[-1] != (lat, lon):
            shown.append((lat, lon))
    return shown


def near(a, b):
    return abs(a[0] - b[0]) <= TOLERANCE and abs(a[1] - b[1]) <= TOLERANCE


def check(capture, talkers, day_file, srt_files):
    contents = []
    for path in srt_files:
        with open(path, "rb") as f:
            contents.append(f.read())
    for path, data in zip(srt_files[1:], contents[1:]):
        if data != contents[0]:
            fail("%s and %s differ" % (srt_files[0], path))
    fixes = capture_fixes(capture, talkers)
    recorded = []
    for r in day_records(day_file):
        if r["position"] is None:
            continue
        if fixes.get(r["gps"]) is None or not near(r["position"], fixes[r["gps"]]):
            fail("the record of %s is not the capture's fix" % r["gps"])
        if not recorded or not near(recorded[-1], r["position"]):
            recorded.append(r["position"])
    if not recorded:
        fail("the drive recorded no position")
    shown = shown_positions(srt_files[0])
    if len(shown) != len(recorded) or not all(map(near, shown, recorded)):
        fail("the SRT shows %d positions %s..., the day file holds %d %s..."
             % (len(shown), shown[:3], len(recorded), recorded[:3]))
    print("SRT positions check: %d positions in %d files" % (len(shown), len(srt_files)))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "video":
        video(sys.argv[2])
    elif len(sys.argv) >= 6 and sys.argv[1] == "check":
        check(sys.argv[2], sys.argv[3].split(","), sys.argv[4], sys.argv[5:])
    else:
        fail("usage: video DAY_FILE | check CAPTURE TALKERS DAY_FILE SRT...")


if __name__ == "__main__":
    main()
