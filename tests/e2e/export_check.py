#!/usr/bin/python3
"""Checks an exported drive against the day files it came from.

Usage: export_check.py <dump> <export.gpx> <export.csv> <gpsbabel.csv> <segments>

<dump> is what `orvitel-track dump` printed for the day files, in export
order; positions are decoded here from its raw bytes, independently of the
program. The GPX file is read with gpxpy, and GPSBabel's reading of it comes
as its unicsv output (UTC times). Exits non-zero with a message on the first
difference.
"""

import csv
import sys
from datetime import timezone

import gpxpy

import x87

TOLERANCE = 1e-6  # degrees
TPX = "{http://www.garmin.com/xmlschemas/TrackPointExtension/v2}"


def fail(message):
    sys.exit("export check: " + message)


def extended(hex_bytes):
    """An x87 80-bit extended value given as hex, as a float."""
    return x87.extended(bytes.fromhex(hex_bytes))


def read_dump(path):
    records = []
    with open(path, newline="") as f:
        for line in f:
            fields = line.rstrip("\r\n").split(" ")
            local, gps, speed, heading, status, _bias, extra1, extra2 = fields[:8]
            position = None
            if extra1 != "0" * 20 or extra2 != "0" * 20:
                position = (extended(extra1), extended(extra2))
            records.append({"local": local, "gps": gps, "speed": float(speed),
                            "heading": float(heading), "status": status,
                            "position": position})
    return records


def close(a, b):
    return abs(a - b) <= TOLERANCE


def check_gpx(path, points, segments):
    with open(path, encoding="utf-8") as f:
        gpx = gpxpy.parse(f)
    if len(gpx.tracks) != 1:
        fail(f"{len(gpx.tracks)} tracks, not 1")
    found = gpx.tracks[0].segments
    if len(found) != segments:
        fail(f"gpxpy: {len(found)} segments, expected {segments}")
    read = [p for s in found for p in s.points]
    if len(read) != len(points):
        fail(f"gpxpy: {len(read)} points, expected {len(points)}")
    for n, (p, r) in enumerate(zip(read, points), 1):
        lat, lon = r["position"]
        if not (close(p.latitude, lat) and close(p.longitude, lon)):
            fail(f"gpxpy point {n}: {p.latitude},{p.longitude} instead of {lat},{lon}")
        when = p.time.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.%f")[:-3]
        if when != r["gps"]:
            fail(f"gpxpy point {n}: time {when} instead of {r['gps']}")
        values = {}
        for ext in p.extensions:
            for child in ext:
                values[child.tag.replace(TPX, "")] = float(child.text)
        if abs(values.get("speed", -1) * 3.6 - r["speed"]) > 1e-4:
            fail(f"gpxpy point {n}: speed {values.get('speed')} m/s for {r['speed']} km/h")
        if values.get("course") != r["heading"] % 360:
            fail(f"gpxpy point {n}: course {values.get('course')} for heading {r['heading']}")


def check_gpsbabel(path, points):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    if len(rows) != len(points):
        fail(f"GPSBabel: {len(rows)} points, expected {len(points)}")
    for n, (row, r) in enumerate(zip(rows, points), 1):
        lat, lon = r["position"]
        if not (close(float(row["Latitude"]), lat) and close(float(row["Longitude"]), lon)):
            fail(f"GPSBabel point {n}: {row['Latitude']},{row['Longitude']} instead of {lat},{lon}")
        when = row["Date"].replace("/", "-") + "T" + row["Time"]
        if when != r["gps"][:19]:
            fail(f"GPSBabel point {n}: time {when} instead of {r['gps']}")


def check_csv(path, records):
    with open(path, newline="") as f:
        text = f.read()
    if "\r\r" in text or text.count("\r\n") != len(records) + 1:
        fail("CSV lines do not each end in one CR LF")
    rows = list(csv.DictReader(text.splitlines()))
    if len(rows) != len(records):
        fail(f"CSV: {len(rows)} rows, expected {len(records)}")
    for n, (row, r) in enumerate(zip(rows, records), 1):
        if row["local_time"] != r["local"] or row["gps_time"] != r["gps"] + "Z":
            fail(f"CSV row {n}: times {row['local_time']} {row['gps_time']}")
        if r["position"] is None:
            if row["latitude"] or row["longitude"]:
                fail(f"CSV row {n}: a position where the record has none")
        elif not (close(float(row["latitude"]), r["position"][0])
                  and close(float(row["longitude"]), r["position"][1])):
            fail(f"CSV row {n}: {row['latitude']},{row['longitude']} for {r['position']}")
        if (float(row["speed_kmh"]) != r["speed"] or float(row["course"]) != r["heading"]
                or row["status"] != r["status"]):
            fail(f"CSV row {n}: {row}")


def main():
    dump, gpx, csv_file, babel, segments = sys.argv[1:6]
    records = read_dump(dump)
    points = [r for r in records if r["position"] is not None]
    if not points:
        fail("no record with a position in the dump")
    check_gpx(gpx, points, int(segments))
    check_gpsbabel(babel, points)
    check_csv(csv_file, records)
    print(f"export check: {len(points)} points in {segments} segments, {len(records)} CSV rows")


main()
