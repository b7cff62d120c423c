#!/usr/bin/env python3
"""Usage: add_mehd.py <in.mp4> <out.mp4> <milliseconds>

Copies a fragmented MP4 whose fragments address their data from their own
moof (default_base_moof), adding a movie extends header (mehd) that states
the whole length in the movie time scale, as some recorders write it and
ffmpeg does not. Moving the fragments keeps them whole, since no offset
points into the file from outside a fragment.
"""
import struct
import sys


def find(data, start, end, box_type):
    offset = start
    while offset + 8 <= end:
        size, kind = struct.unpack(">I4s", data[offset:offset + 8])
        if kind == box_type:
            return offset, size
        if size < 8:
            break
        offset += size
    sys.exit(f"no {box_type.decode()} box")


def main():
    source, target, milliseconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    data = bytearray(open(source, "rb").read())
    moov, moov_size = find(data, 0, len(data), b"moov")
    timescale = struct.unpack(">I", data[moov + 8 + 8 + 12:moov + 8 + 8 + 16])[0]
    mvex, mvex_size = find(data, moov + 8, moov + moov_size, b"mvex")
    mehd = struct.pack(">I4sII", 16, b"mehd", 0, milliseconds * timescale // 1000)
    data[mvex + 8:mvex + 8] = mehd
    struct.pack_into(">I", data, mvex, mvex_size + len(mehd))
    struct.pack_into(">I", data, moov, moov_size + len(mehd))
    open(target, "wb").write(data)


main()
