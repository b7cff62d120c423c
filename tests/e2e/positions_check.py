#!/usr/bin/python3
"""Checks what a live run recorded against the capture it was fed.

Usage: positions_check.py <capture> <talkers> <day file> [<export.gpx>]

The day file is read here byte by byte in the documented record layout
(independently of the program): every record must be whole, every record
with a position must hold the position the capture gave for its GPS time
(within 1e-9 degrees), and the records must cover the capture's seconds but
for a few at the edges. The GPX export, read with gpxpy, must hold a point
per record with a position, at the same places within 1e-6 degrees. Only
the RMC sentences of the talkers given (e.g. "GN,GP") count.
"""

import struct
import sys
from datetime import datetime, timedelta, timezone

import gpxpy

import x87

EPOCH = datetime(1899, 12, 30, tzinfo=timezone.utc)
MISSED_AT_MOST = 4  # seconds of the capture a run may miss: start, end, skips


def fail(message):
    sys.exit("positions check: " + message)


def degrees(text, hemisphere, width):
    value = int(text[:width]) + float(text[width:]) / 60
    return -value if hemisphere in ("S", "W") else value


def capture_fixes(path, talkers):
    fixes = {}
    with open(path, "rb") as f:
        for raw in f.read().decode("ascii").splitlines():
            if raw[:1] != "$" or raw[3:7] != "RMC," or raw[1:3] not in talkers:
                continue
            fields = raw.split("*")[0].split(",")
            hms, date = fields[1], fields[9]
            when = datetime(2000 + int(date[4:6]), int(date[2:4]), int(date[0:2]),
                            int(hms[0:2]), int(hms[2:4]), int(hms[4:6]), tzinfo=timezone.utc)
            fixes[when] = (degrees(fields[3], fields[4], 2), degrees(fields[5], fields[6], 3))
    return fixes


def day_records(path):
    with open(path, "rb") as f:
        data = f.read()
    records, at = [], 0
    while at < len(data):
        version = data[at]
        if version != 3:
            fail("record at byte %d has version %d, not 3" % (at, version))
        if at + 63 > len(data):
            fail("the file ends inside the record at byte %d" % at)
        _local, gps, speed, heading = struct.unpack_from("<dddd", data, at + 1)
        extra1, extra2 = data[at + 42:at + 52], data[at + 52:at + 62]
        end = at + 63
        for _ in range(data[at + 62]):
            if end + 2 > len(data) or end + 2 + data[end + 1] > len(data):
                fail("the custom texts of the record at byte %d run past the end" % at)
            end += 2 + data[end + 1]
        position = None
        if any(extra1) or any(extra2):
            position = (x87.extended(extra1), x87.extended(extra2))
        when = EPOCH + timedelta(days=gps)
        when = when.replace(microsecond=0) + timedelta(seconds=round(when.microsecond / 1e6))
        records.append({"gps": when, "position": position, "speed": speed,
                        "heading": heading, "at": at})
        at = end
    return records


def main():
    capture, talkers, day_file = sys.argv[1], sys.argv[2].split(","), sys.argv[3]
    fixes = capture_fixes(capture, talkers)
    if not fixes:
        fail("the capture has no RMC sentence of " + sys.argv[2])
    records = day_records(day_file)
    placed = [r for r in records if r["position"] is not None]
    for r in placed:
        want = fixes.get(r["gps"])
        if want is None:
            fail("record at byte %d: GPS time %s is not in the capture" % (r["at"], r["gps"]))
        for got, expected in zip(r["position"], want):
            if abs(got - expected) > 1e-9:
                fail("record at byte %d (%s): %r, the capture says %r"
                     % (r["at"], r["gps"], r["position"], want))
    seen = {r["gps"] for r in placed}
    missed = sorted(set(fixes) - seen)
    if len(missed) > MISSED_AT_MOST:
        fail("%d of %d seconds of the capture have no record with a position: %s"
             % (len(missed), len(fixes), ", ".join(t.strftime("%H:%M:%S") for t in missed)))
    summary = "%d records, %d with a position, %d of %d capture seconds" % (
        len(records), len(placed), len(seen), len(fixes))
    if len(sys.argv) > 4:
        with open(sys.argv[4], encoding="utf-8") as f:
            gpx = gpxpy.parse(f)
        points = [p for t in gpx.tracks for s in t.segments for p in s.points]
        if len(points) != len(placed):
            fail("the GPX has %d points for %d records with a position" % (len(points), len(placed)))
        for point, r in zip(points, placed):
            if point.time != r["gps"]:
                fail("GPX point at %s for the record of %s" % (point.time, r["gps"]))
            want = fixes[r["gps"]]
            if abs(point.latitude - want[0]) > 1e-6 or abs(point.longitude - want[1]) > 1e-6:
                fail("GPX point at %s: %f %f, the capture says %f %f"
                     % (point.time, point.latitude, point.longitude, want[0], want[1]))
        summary += ", %d GPX points" % len(points)
    print("positions check: " + summary)


if __name__ == "__main__":
    main()
