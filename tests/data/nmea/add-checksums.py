#!/usr/bin/env python3
"""Writes NMEA text with CR LF line ends, appending the checksum to every line
that ends in "*". Other lines pass unchanged, so damaged sentences stay damaged.
   add-checksums.py < source.txt > capture.nmea"""
import sys

for line in sys.stdin.read().splitlines():
    if line.startswith("$") and line.endswith("*"):
        total = 0
        for ch in line[1:-1]:
            total ^= ord(ch)
        line += "%02X" % total
    sys.stdout.buffer.write(line.encode("latin-1") + b"\r\n")
