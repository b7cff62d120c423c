#!/usr/bin/env python3
"""Writes what a UART set to one baud rate reads from a receiver sending a
capture at another: start bit, eight data bits LSB first and a stop bit,
sampled mid-bit; a byte whose stop bit reads low is lost (framing error).
   at-wrong-rate.py SENT_AT READ_AT < capture.nmea > read.nmea"""
import math
import sys

sent_at, read_at = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
bits = []
for byte in data:
    bits += [0] + [(byte >> i) & 1 for i in range(8)] + [1]
end = len(bits) / sent_at


def level(t):
    i = math.floor(t * sent_at)
    return bits[i] if 0 <= i < len(bits) else 1


out = bytearray()
t, step = 0.0, 1.0 / (read_at * 16)
while t < end:
    if level(t) == 0:
        start = t
        value = 0
        for i in range(8):
            value |= level(start + (i + 1.5) / read_at) << i
        if level(start + 9.5 / read_at) == 1:
            out.append(value)
        t = start + 9.5 / read_at
        while t < end and level(t) == 0:
            t += step
    else:
        t += step
sys.stdout.buffer.write(bytes(out))
