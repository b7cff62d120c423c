#!/usr/bin/env python3
"""A receiver's output for the benchmarks: each second an RMC, a GGA and three
GSV sentences (about 356 bytes), for a drive whose speed and course change.

  nmea_stream.py capture SECONDS         the stream of that many seconds
  nmea_stream.py feed PATH [PATH...]     writes the stream to every path at
                                          receiver pace, in writes every 20 ms
"""
import datetime
import os
import sys
import time

START = datetime.datetime(2025, 3, 15, 9, 0, 0)
WRITES_PER_SECOND = 50


def with_checksum(body):
    total = 0
    for ch in body.encode("ascii"):
        total ^= ch
    return "$%s*%02X\r\n" % (body, total)


def second(n):
    """The bytes the receiver sends in its n-th second."""
    t = START + datetime.timedelta(seconds=n)
    hhmmss = t.strftime("%H%M%S") + ".00"
    ddmmyy = t.strftime("%d%m%y")
    knots = 20.0 + 15.0 * ((n % 600) / 600.0)
    course = (n * 0.75) % 360.0
    lat = "5540.%04d" % (1234 + n % 5000)
    lon = "03736.%04d" % (5678 + n % 4000)
    sats = [(2, 40, 83, 44), (5, 36, 283, 41), (12, 71, 147, 47), (13, 26, 45, 38),
            (15, 12, 310, 30), (18, 55, 200, 45), (24, 8, 20, 22), (29, 33, 120, 40),
            (31, 62, 250, 46), (33, 15, 175, 35), (36, 20, 95, 33), (40, 5, 330, 20)]
    out = [
        with_checksum("GPRMC,%s,A,%s,N,%s,E,%.3f,%.2f,%s,,,A" %
                      (hhmmss, lat, lon, knots, course, ddmmyy)),
        with_checksum("GPGGA,%s,%s,N,%s,E,1,09,0.95,160.0,M,14.2,M,," %
                      (hhmmss, lat, lon)),
    ]
    for page in range(3):
        group = sats[page * 4:page * 4 + 4]
        fields = ",".join("%02d,%02d,%03d,%02d" % s for s in group)
        out.append(with_checksum("GPGSV,3,%d,12,%s" % (page + 1, fields)))
    return "".join(out).encode("ascii")


def capture(seconds):
    return b"".join(second(n) for n in range(seconds))


def feed(paths):
    fds = [os.open(p, os.O_WRONLY | os.O_NOCTTY) for p in paths]
    start = time.monotonic()
    write = 0
    n = 0
    while True:
        data = second(n)
        for k in range(WRITES_PER_SECOND):
            piece = data[k * len(data) // WRITES_PER_SECOND:(k + 1) * len(data) // WRITES_PER_SECOND]
            write += 1
            delay = start + write / WRITES_PER_SECOND - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            for fd in fds:
                os.write(fd, piece)
        n += 1


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "capture":
        sys.stdout.buffer.write(capture(int(sys.argv[2])))
    elif len(sys.argv) >= 3 and sys.argv[1] == "feed":
        feed(sys.argv[2:])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
