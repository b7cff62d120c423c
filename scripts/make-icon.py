#!/usr/bin/env python3
"""Writes the program's icon: the tray's "GPS" on its white band, in the
dark green of a fresh fix, at 16 x 16 and doubled to 32 x 32. The letters are
those of src/platform/win32/TrayImages.cpp; a platform test checks that the
16 x 16 image is still the same.
    scripts/make-icon.py src/platform/win32/resources/orvitel.ico
"""
import struct
import sys

SIZE = 16
BAND = (3, 13)  # rows, inclusive
GLYPH_TOP, GLYPH_LEFT, GLYPH_WIDTH = 5, 1, 4
LETTERS = [
    [".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"],  # G
    ["###.", "#..#", "#..#", "###.", "#...", "#...", "#..."],  # P
    [".###", "#...", "#...", ".##.", "...#", "...#", "###."],  # S
]
WHITE, GREEN, CLEAR = 0xFFFFFFFF, 0xFF008000, 0x00000000


def pixels16():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            colour = WHITE if BAND[0] <= y <= BAND[1] else CLEAR
            gy, gx = y - GLYPH_TOP, x - GLYPH_LEFT
            letter, column = divmod(gx, GLYPH_WIDTH + 1) if gx >= 0 else (-1, 0)
            if 0 <= gy < len(LETTERS[0]) and 0 <= letter < 3 and column < GLYPH_WIDTH:
                if LETTERS[letter][gy][column] == "#":
                    colour = GREEN
            row.append(colour)
        rows.append(row)
    return rows


def doubled(rows):
    out = []
    for row in rows:
        wide = [p for p in row for _ in (0, 1)]
        out += [wide, list(wide)]
    return out


def image(rows):
    """A 32-bit DIB with its AND mask, rows bottom-up, as an icon holds it."""
    size = len(rows)
    mask_stride = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(struct.pack("<I", p) for row in reversed(rows) for p in row)
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p >> 24 == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colour + mask


def main():
    images = [image(pixels16()), image(doubled(pixels16()))]
    sizes = [16, 32]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    data += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
