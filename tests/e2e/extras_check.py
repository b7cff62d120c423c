#!/usr/bin/python3
"""Checks the drives of live-extras.sh against the capture they were fed.

Usage:
  extras_check.py video <track dir>
      prints the name of a video (camera 1) that begins before the drive's
      first record and the length in seconds that covers its last one
  extras_check.py extras <capture> <run dir>
      the run recorded with RecordExtras=1: every record is version 4 and
      holds the satellites, HDOP, altitude and quality of the GGA sent with
      its fix; the SRT entries (template "%Latitude% %Satellites% %HDOP%
      %Altitude% %FixQuality%") show them; the GPX export, read with gpxpy
      and as GPSBabel's unicsv, gives them for every point; the lines of
      orvitel-track dump (dump.txt) show them
  extras_check.py same <run dir> <run dir>
      two runs with the default settings, with and without GGA: version-3
      records, and for every GPS second both recorded the same record bytes
      but the local time, the same GPX point and the same SRT text

The day files are read here byte by byte in the documented record layout,
independently of the program; a run dir holds track/, drive.gpx, babel.csv
and program.srt.
"""

import csv
import glob
import math
import os
import re
import struct
import sys
from datetime import datetime, timedelta, timezone

import gpxpy

import srt_reader_check
import x87

EPOCH = datetime(1899, 12, 30)
MISSED_AT_MOST = 4  # seconds of the capture a run may miss: start, end, skips
LEAD_SECONDS = 3  # the video begins before the first record, after its shift
NO_DATA = "---"


def fail(message):
    sys.exit("extras check: " + message)


def round_half_away(value):
    return int(math.copysign(math.floor(abs(value) + 0.5), value))


def utc_second(days):
    when = EPOCH + timedelta(days=days)
    return when.replace(microsecond=0) + timedelta(seconds=round(when.microsecond / 1e6))


def records(run_dir):
    """Every record of the run's day files, in file order."""
    found = []
    for path in sorted(glob.glob(os.path.join(run_dir, "track", "*.gpsdat"))):
        data = open(path, "rb").read()
        at = 0
        while at < len(data):
            version = data[at]
            if version not in (3, 4):
                fail("%s: record at byte %d has version %d" % (path, at, version))
            head = 63 if version == 3 else 82
            if at + head > len(data):
                fail("%s: the file ends inside the record at byte %d" % (path, at))
            local, gps = struct.unpack_from("<dd", data, at + 1)
            extra1, extra2 = data[at + 42:at + 52], data[at + 52:at + 62]
            extras = None
            if version == 4:
                flags, quality, satellites = data[at + 62], data[at + 63], data[at + 64]
                hdop, altitude = struct.unpack_from("<dd", data, at + 65)
                extras = {
                    "quality": quality if flags & 1 else None,
                    "satellites": satellites if flags & 2 else None,
                    "hdop": hdop if flags & 4 else None,
                    "altitude": altitude if flags & 8 else None,
                }
            end = at + head
            for _ in range(data[at + head - 1]):
                end += 2 + data[end + 1]
            position = None
            if any(extra1) or any(extra2):
                position = (x87.extended(extra1), x87.extended(extra2))
            found.append({"version": version, "local": EPOCH + timedelta(days=local),
                          "gps": utc_second(gps), "position": position, "extras": extras,
                          "bytes": data[at:end], "at": "%s@%d" % (os.path.basename(path), at)})
            at = end
    if not found:
        fail("no record in " + run_dir)
    return found


def capture_epochs(path):
    """{UTC second: GGA values} of the capture's RMC and GGA sentences."""
    dates, values = {}, {}
    for raw in open(path, "rb").read().decode("ascii").splitlines():
        if raw[:1] != "$":
            continue
        fields = raw.split("*")[0].split(",")
        hms = fields[1][:6]
        if fields[0][3:] == "RMC":
            date = fields[9]
            dates[hms] = datetime(2000 + int(date[4:6]), int(date[2:4]), int(date[0:2]),
                                  int(hms[0:2]), int(hms[2:4]), int(hms[4:6]))
        elif fields[0][3:] == "GGA":
            values[hms] = {
                "quality": int(fields[6]),
                "satellites": int(fields[7]),
                "hdop": float(fields[8]),
                "altitude": float(fields[9]) if fields[9] and fields[10] == "M" else None,
            }
    return {dates[hms]: v for hms, v in values.items() if hms in dates}


def video(track_dir):
    times = [r["local"] for r in records(os.path.dirname(track_dir.rstrip("/")))]
    start = min(times).replace(microsecond=0) - timedelta(seconds=LEAD_SECONDS)
    length = math.ceil((max(times) - start).total_seconds()) + 1
    print(start.strftime("CAM1_%y%m%d_%H%M%S_000.avi"), length)


def shown(value, text):
    return NO_DATA if value is None else text(value)


def expected_text(record):
    """The template's text for a record, by the placeholders' rules."""
    lat = "%.6f" % (round_half_away(record["position"][0] * 1e6) / 1e6)
    e = record["extras"] or {}
    hdop = shown(e.get("hdop"), lambda h: "%d.%d" % divmod(round_half_away(h * 10), 10))
    return " ".join([lat, shown(e.get("satellites"), str), hdop,
                     shown(e.get("altitude"), lambda a: str(round_half_away(a))),
                     shown(e.get("quality"), str)])


def srt_texts(path):
    """{latitude text: entry text} of the entries that show a record."""
    _, entries = srt_reader_check.ours(path)
    texts = {}
    for _, _, text in entries:
        latitude = text.split(" ")[0]
        if latitude == NO_DATA:
            if text != " ".join([NO_DATA] * 5):
                fail("%s: an entry without a record shows %r" % (path, text))
            continue
        if texts.get(latitude, text) != text:
            fail("%s: %r and %r for one record" % (path, texts[latitude], text))
        texts[latitude] = text
    return texts


def check_extras(capture, run_dir):
    epochs = capture_epochs(capture)
    recorded = records(run_dir)
    same_second = 0
    for r in recorded:
        if r["version"] != 4:
            fail("record %s is version %d, not 4" % (r["at"], r["version"]))
        # The GGA sent with the fix, or the one before when a tick fell
        # between the two sentences of an epoch.
        candidates = [epochs.get(r["gps"]), epochs.get(r["gps"] - timedelta(seconds=1))]
        if r["extras"] not in candidates:
            fail("record %s (%s) holds %r; the capture sent %r"
                 % (r["at"], r["gps"], r["extras"], candidates[0]))
        same_second += r["extras"] == candidates[0]
    missed = set(epochs) - {r["gps"] for r in recorded}
    if len(missed) > MISSED_AT_MOST:
        fail("%d of %d seconds of the capture have no record" % (len(missed), len(epochs)))
    if not any(r["extras"]["altitude"] is None for r in recorded):
        fail("no record of the second without an altitude")

    texts = srt_texts(os.path.join(run_dir, "program.srt"))
    for r in recorded:
        want = expected_text(r)
        got = texts.get(want.split(" ")[0])
        if got is not None and got != want:
            fail("the SRT shows %r for record %s, not %r" % (got, r["at"], want))
    if len(texts) < len(recorded) - 2:
        fail("the SRT shows %d of %d records" % (len(texts), len(recorded)))

    with open(os.path.join(run_dir, "drive.gpx"), encoding="utf-8") as f:
        points = [p for t in gpxpy.parse(f).tracks for s in t.segments for p in s.points]
    with open(os.path.join(run_dir, "babel.csv"), newline="") as f:
        babel = list(csv.DictReader(f))
    if len(points) != len(recorded) or len(babel) != len(recorded):
        fail("%d GPX points, %d read by GPSBabel, for %d records"
             % (len(points), len(babel), len(recorded)))
    for point, row, r in zip(points, babel, recorded):
        e = r["extras"]
        if point.time.replace(tzinfo=None) != r["gps"]:
            fail("GPX point at %s for the record of %s" % (point.time, r["gps"]))
        if (point.elevation, point.satellites, point.horizontal_dilution) != (
                e["altitude"], e["satellites"], e["hdop"]):
            fail("gpxpy reads %r %r %r at %s; the record holds %r"
                 % (point.elevation, point.satellites, point.horizontal_dilution, r["gps"], e))
        babel_altitude = float(row["Altitude"]) if row.get("Altitude") else None
        if (babel_altitude is None) != (e["altitude"] is None) or (
                babel_altitude is not None and abs(babel_altitude - e["altitude"]) > 0.051):
            fail("GPSBabel reads altitude %r at %s; the record holds %r"
                 % (row.get("Altitude"), r["gps"], e["altitude"]))
        if int(row["Satellites"]) != e["satellites"] or abs(float(row["HDOP"]) - e["hdop"]) > 0.005:
            fail("GPSBabel reads %s satellites, HDOP %s at %s; the record holds %r"
                 % (row["Satellites"], row["HDOP"], r["gps"], e))
    dumped = []
    for line in open(os.path.join(run_dir, "dump.txt"), encoding="utf-8"):
        token = [t for t in line.split(" ") if t.startswith("extras=")]
        if len(token) != 1:
            fail("a dump line without its extras: %r" % line)
        values = [None if v == "-" else float(v) for v in token[0][7:].strip().split(",")]
        dumped.append(dict(zip(("satellites", "hdop", "altitude", "quality"), values)))
    if dumped != [r["extras"] for r in recorded]:
        fail("the dump shows %r, the records hold %r" % (dumped, [r["extras"] for r in recorded]))
    print("extras check: %d version-4 records (%d with the GGA of their own second), %d shown "
          "in the SRT, %d GPX points read back" % (len(recorded), same_second, len(texts),
                                                    len(points)))


GPX_POINT = re.compile(r"      <trkpt .*?</trkpt>\n", re.S)
GPX_TIME = re.compile(r"<time>([^<]*)</time>")


def gpx_points(path):
    text = open(path, encoding="utf-8").read()
    points = {}
    for block in GPX_POINT.findall(text):
        points[GPX_TIME.search(block).group(1)] = block
    return text[:text.find("<trkseg>")], points


def check_same(with_dir, without_dir):
    a, b = records(with_dir), records(without_dir)
    for r in a + b:
        if r["version"] != 3:
            fail("record %s is version %d, not 3" % (r["at"], r["version"]))
    # A second may be recorded twice when its next fix is late.
    by_second = {r["gps"]: r for r in b}
    common = {r["gps"]: r for r in a if r["gps"] in by_second}
    if len(common) < len(by_second) - MISSED_AT_MOST:
        fail("only %d GPS seconds recorded by both runs (%d, %d records)"
             % (len(common), len(a), len(b)))
    for when, r in common.items():
        other = by_second[when]["bytes"]
        # Byte 0 the version, 1-8 the PC's clock at the sample.
        if r["bytes"][:1] + r["bytes"][9:] != other[:1] + other[9:]:
            fail("the records of %s differ: %s and %s" % (when, r["bytes"].hex(), other.hex()))

    head_a, points_a = gpx_points(os.path.join(with_dir, "drive.gpx"))
    head_b, points_b = gpx_points(os.path.join(without_dir, "drive.gpx"))
    if head_a != head_b:
        fail("the GPX files begin differently")
    shared = set(points_a) & set(points_b)
    if len(shared) < len(common):
        fail("%d GPX points at the same times, for %d records" % (len(shared), len(common)))
    for when in shared:
        if points_a[when] != points_b[when]:
            fail("the GPX points at %s differ:\n%s%s" % (when, points_a[when], points_b[when]))

    texts_a = srt_texts(os.path.join(with_dir, "program.srt"))
    texts_b = srt_texts(os.path.join(without_dir, "program.srt"))
    for latitude, text in texts_a.items():
        if not text.endswith(" ".join([""] + [NO_DATA] * 4)):
            fail("a version-3 record shows %r" % text)
        if texts_b.get(latitude, text) != text:
            fail("the SRT shows %r with GGA and %r without" % (text, texts_b[latitude]))
    print("extras check: %d records, %d GPS seconds in both runs alike; %d GPX points and %d SRT "
          "texts alike" % (len(a), len(common), len(shared), len(texts_a)))


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "video" and len(sys.argv) == 3:
        video(sys.argv[2])
    elif command == "extras" and len(sys.argv) == 4:
        check_extras(sys.argv[2], sys.argv[3])
    elif command == "same" and len(sys.argv) == 4:
        check_same(sys.argv[2], sys.argv[3])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main()
